/*
 * Carries out menu commands by updating the check marks and the shared Game. ChoosePreset and
 * ChangeBoard set the board size, check marks and Difficulty first and call NewGame last, since it
 * lays out the new board at that size.
 */
#include "rules/options.h"

#include <string>

#include "rules/lifecycle.h"
#include "rules/presets.h"
#include "rules/texts.h"

namespace varnelle {

void CheckBoardChoice(Game& game, MenuItem chosen) {
  for (MenuItem item : kBoardChoiceItems) game.platform.SetChecked(item, item == chosen);
}

void ChoosePreset(Game& game, int16_t difficulty) {
  if (difficulty < 1 || difficulty > static_cast<int16_t>(kPresets.size())) return;
  // Difficulty 1 is kPresets[0]; the test above keeps the index in range.
  const Preset& preset = kPresets[difficulty - 1];
  if (game.Checked(preset.item)) return;
  SetBoardSize(game.board, preset.BoardWidth, preset.BoardHeight, preset.MineCount);
  CheckBoardChoice(game, preset.item);
  game.Difficulty = preset.Difficulty;
  NewGame(game);
}

void SetScale(Game& game, int16_t scale) {
  if (scale < 1 || scale > static_cast<int16_t>(kScaleItems.size())) return;
  const MenuItem chosen = kScaleItems[scale - 1];
  for (MenuItem item : kScaleItems) game.platform.SetChecked(item, item == chosen);
  // Nothing is resized here; the window follows when SizeWindowWidth and SizeWindowHeight next
  // run.
  game.ViewScale = scale;
}

void ToggleOption(Game& game, MenuItem item) {
  game.platform.SetChecked(item, !game.Checked(item));
}

void ChangeBoard(Game& game) {
  Board& b = game.board;
  BoardSizeChoice choice{b.MineCount, b.BoardWidth, b.BoardHeight};
  if (game.platform.RunBoardSizeDialog(choice, game.Traits().minBoardWidth)) {
    SetBoardSize(b, choice.width, choice.height, choice.mines);
    game.DialogAccepted = true;
  }
  // Leaving here lets the current game go on with its board, check marks and Difficulty untouched.
  if (!game.DialogAccepted) return;
  CheckBoardChoice(game, MenuItem::Menu_Game_Change);
  game.Difficulty = kCustomDifficulty;
  NewGame(game);
}

void ShowAboutBox(Game& game) {
  const EditionTraits& traits = game.Traits();
  const bool icon = game.platform.FileExists(std::string(traits.programFile));
  game.platform.ShowAbout(
      std::string(traits.aboutTitle),
      std::string(text::kCopyright) + text::kLineBreak + std::string(text::kNotAffiliated), icon);
}

}  // namespace varnelle
