#pragma once
// The Game menu's own commands: the presets, the check-mark toggles, the
// board-size dialog and the about box. The menu check marks are the only
// store of the options; these read and set them on the platform.

#include <cstdint>

#include "rules/game.h"

namespace varnelle {

// Preset choice for Difficulty 1..3: nothing when its item is checked
// already; otherwise size, check marks, Difficulty, then a new game.
void ChoosePreset(Game& game, int16_t difficulty);

// Checks `chosen` and unchecks the other items of the board choice (the
// three presets and the custom board).
void CheckBoardChoice(Game& game, MenuItem chosen);

// Sets ViewScale to 1..3 and checks its scale item alone.
void SetScale(Game& game, int16_t scale);

// A toggle item: checked becomes unchecked and the other way; nothing else.
void ToggleOption(Game& game, MenuItem item);

// Menu_Game_Change: the board-size dialog, then on "Ok" a custom board.
void ChangeBoard(Game& game);

// Menu_Help_About.
void ShowAboutBox(Game& game);

}  // namespace varnelle
