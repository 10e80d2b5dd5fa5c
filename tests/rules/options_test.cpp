/*
 * Drives the menu actions for presets, view scale, option marks, board size and the about box
 * against a fake platform. The fixture starts a game on the first preset and then empties the log,
 * so whatever the log holds afterwards was caused by the action under test. An empty log therefore
 * shows a no-op, and the marks, difficulty and mine count show what a choice changed.
 */
#include "rules/options.h"

#include <gtest/gtest.h>

#include "rules/lifecycle.h"
#include "rules/presets.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using Lines = std::vector<std::string>;

struct OptionsFixture : ::testing::Test, testing::FakeGame {
  void SetUp() override {
    NewGame(game);
    platform.log.clear();
  }
  bool Checked(MenuItem item) const { return platform.IsChecked(item); }
};

// Numbers outside the tables are ignored, never read past them.
TEST_F(OptionsFixture, PresetsAndScalesOutsideTheirTablesDoNothing) {
  const Board before = game.board;
  // The other tests choose presets 1 to 3, so 0 and 4 lie just past either end.
  for (int16_t n : {-1, 0, 4, 1000}) {
    ChoosePreset(game, n);
    SetScale(game, n);
  }
  EXPECT_TRUE(platform.log.empty());
  EXPECT_EQ(game.ViewScale, 1);
  EXPECT_EQ(game.board.CellValue, before.CellValue);
}

TEST_F(OptionsFixture, CheckedPresetDoesNothing) {
  const auto cells = game.board.CellValue;
  // Opened by hand as a tracer: a new game would not leave this cell as it is.
  game.board.CellOpen[5] = CellOpen::Opened;
  ChoosePreset(game, 1);
  EXPECT_TRUE(platform.log.empty());
  EXPECT_EQ(game.board.CellOpen[5], CellOpen::Opened);
  EXPECT_EQ(game.board.CellValue, cells);
}

TEST_F(OptionsFixture, PresetSetsSizeMarksDifficultyThenStartsAGame) {
  ChoosePreset(game, 2);
  EXPECT_EQ(game.board.BoardWidth, 16);
  EXPECT_EQ(game.board.BoardHeight, 16);
  EXPECT_EQ(game.board.CellCount, 256);
  EXPECT_EQ(game.board.MineCount, 27);
  EXPECT_EQ(game.Difficulty, 2);
  // The board choices exclude each other, so only the chosen preset may carry a mark afterwards.
  for (MenuItem item : kBoardChoiceItems)
    EXPECT_EQ(Checked(item), item == MenuItem::Menu_Game_Imme);
  EXPECT_EQ(platform.caption, "Varnelle");
  EXPECT_EQ(game.MinesLeft, 27);
}

// A settings file can leave Begin checked on another board; Begin then stays
// a no-op until another preset was chosen.
TEST_F(OptionsFixture, BeginCheckedOnAnotherBoardNeedsAnotherPresetFirst) {
  SetBoardSize(game.board, 12, 9, 10);
  ChoosePreset(game, 1);
  EXPECT_EQ(game.board.BoardWidth, 12);
  ChoosePreset(game, 3);
  ChoosePreset(game, 1);
  EXPECT_EQ(game.board.BoardWidth, 8);
  EXPECT_EQ(game.board.MineCount, 7);
}

TEST_F(OptionsFixture, ToggleFlipsOnlyTheMark) {
  ToggleOption(game, MenuItem::Menu_Game_Sound);
  ToggleOption(game, MenuItem::Menu_Game_Sound);
  ToggleOption(game, MenuItem::Menu_Game_CTRLLOCK);
  // The whole log must match, so a toggle may neither start a game nor draw.
  EXPECT_EQ(platform.log, (Lines{"SetChecked Menu_Game_Sound 1", "SetChecked Menu_Game_Sound 0",
                                 "SetChecked Menu_Game_CTRLLOCK 1"}));
}

TEST_F(OptionsFixture, BoardSizeDialogOkStartsACustomGameEvenOnTheSameSize) {
  platform.boardDialogAccepts = true;
  // The order is mines, width, height: this repeats the current board, so accepting the dialog is
  // the only reason to restart.
  platform.boardDialogChoice = {7, 8, 8};
  ChangeBoard(game);
  EXPECT_EQ(platform.log.front(), "RunBoardSizeDialog 7 8 8 min 8");
  EXPECT_EQ(game.Difficulty, 4);
  for (MenuItem item : kBoardChoiceItems) {
    EXPECT_EQ(Checked(item), item == MenuItem::Menu_Game_Change);
  }
  EXPECT_EQ(platform.caption, "Varnelle");
  EXPECT_FALSE(game.DialogAccepted);  // the new game cleared it again
}

TEST_F(OptionsFixture, BoardSizeDialogCancelChangesNothing) {
  // The fake cancels the dialog unless a test sets boardDialogAccepts.
  game.board.CellOpen[3] = CellOpen::Opened;
  ChangeBoard(game);
  EXPECT_EQ(platform.log, (Lines{"RunBoardSizeDialog 7 8 8 min 8"}));
  EXPECT_EQ(game.board.CellOpen[3], CellOpen::Opened);
  EXPECT_TRUE(Checked(MenuItem::Menu_Game_Begin));
}

TEST(Options, EditionBOffersWidthsFromFive) {
  FakePlatform platform;
  Game game(platform, Edition::B);
  platform.boardDialogAccepts = true;
  // No NewGame has run, so the 7 8 8 logged below are the values of a freshly constructed game.
  // The choice then gives 5 x 6 = 30 cells with 3 mines.
  platform.boardDialogChoice = {3, 5, 6};
  ChangeBoard(game);
  EXPECT_EQ(platform.log.front(), "RunBoardSizeDialog 7 8 8 min 5");
  EXPECT_EQ(game.board.BoardWidth, 5);
  EXPECT_EQ(game.board.BoardHeight, 6);
  EXPECT_EQ(game.board.CellCount, 30);
  EXPECT_EQ(game.board.MineCount, 3);
}

TEST(Options, AboutBoxShowsTheIconOnlyBesideTheProgramFile) {
  for (Edition e : {Edition::A, Edition::B}) {
    FakePlatform platform;
    Game game(platform, e);
    const std::string title = e == Edition::A ? "Varnelle32f V0.4c" : "Varnelle32 Ver 0.4c";
    const std::string text =
        "Copyright (C) 2026 The Varnelle developers\rゲームとMicrosoftとは関係ありません!";
    ShowAboutBox(game);
    // Only the presence of this file differs between the two calls, and its name depends on the
    // edition.
    platform.files.insert(e == Edition::A ? "ostrel32f" : "ostrel32");
    ShowAboutBox(game);
    EXPECT_EQ(platform.log, (Lines{"ShowAbout " + title + " | " + text + " | icon=0",
                                   "ShowAbout " + title + " | " + text + " | icon=1"}));
  }
}

}  // namespace
}  // namespace varnelle
