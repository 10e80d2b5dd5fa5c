/*
 * Plays presses, releases and window clicks through the pointer functions and checks the board and
 * the log of hook and platform calls. A press either lands on a cell, where button, modifiers and
 * game state decide what happens, or on the face, where it sets FacePressed. The release then
 * reads that flag: when set, it resets the game in place or starts a new one; otherwise it may
 * just redraw the face. The last group repeats the main paths for the rows of kEditionRows.
 */
#include "input/pointer.h"

#include <gtest/gtest.h>

#include "input/hit_test.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/edition_rows.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using Lines = std::vector<std::string>;

struct PointerFixture : ::testing::Test, testing::FakeGame {
  // A pixel well inside the cell's triangle, at the current scale.
  void Press(Button b, int16_t cell, Modifiers m = {}) {
    const PixelRect box = CellBox(game.board, cell, game.ViewScale);
    const double s = game.ViewScale;
    const double y = box.y + (OrientationOf(game.board, cell) == 1 ? 7 : 2) * s;
    PointerPress(game, b, m, box.x + 10 * s, y);
  }
  // dy counts from the top of the hit area, so 0 is its first line and -1 the line just above it.
  void PressFace(int dy = 5) {
    const PixelRect f = FaceHitArea(game);
    PointerPress(game, Button::Left, {}, f.x + 5, f.y + dy);
  }
};

TEST_F(PointerFixture, FirstLeftPressOnAMineOpensItAsSafe) {
  Load({"*.*.*", ".....", ".....", ".....", "....."});
  Press(Button::Left, 0);
  EXPECT_EQ(game.GameState, GameState::Playing);
  EXPECT_EQ(game.board.CellOpen[0], CellOpen::Opened);
  // Still three mines: the one under the press is moved to another cell and not removed, and the
  // neighbour counts must match its new place.
  EXPECT_EQ(testing::MinesOn(game.board), 3);
  EXPECT_TRUE(testing::NeighbourCountsConsistent(game.board));
}

TEST_F(PointerFixture, FlaggedCellIgnoresALeftPressAndItIsNoFirstOpening) {
  Load({"X.*..", ".....", ".....", ".....", "....."});
  Press(Button::Left, 0);
  EXPECT_TRUE(platform.log.empty());
  Press(Button::Left, 2);  // still the first opening: the mine moves away
  EXPECT_EQ(game.GameState, GameState::Playing);
  EXPECT_EQ(game.board.CellOpen[2], CellOpen::Opened);
}

struct ChordPress {
  const char* name;
  Modifiers modifiers;
  bool lock;
  bool chords;
};

class ChordModifiers : public PointerFixture, public ::testing::WithParamInterface<ChordPress> {};

TEST_P(ChordModifiers, ChordOnlyWithCtrlAloneOrTheLock) {
  const ChordPress& c = GetParam();
  platform.checks[MenuItem::Menu_Game_CTRLLOCK] = c.lock;
  // Cell 0 is open and its one mine, at cell 2, is flagged. A chord there opens cell 1, which is
  // why that cell tells whether the press chorded.
  Load({"o.X..", ".....", ".....", ".....", "....."});
  Press(Button::Left, 0, c.modifiers);
  EXPECT_EQ(game.board.CellOpen[1] == CellOpen::Opened, c.chords);
}

// The modifiers are listed as shift, ctrl, alt. Without the lock, Ctrl has to be held alone; with
// it, a plain press chords and so does one with Shift.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChordModifiers,
    ::testing::Values(ChordPress{"Plain", {}, false, false},
                      ChordPress{"Ctrl", {false, true, false}, false, true},
                      ChordPress{"CtrlShift", {true, true, false}, false, false},
                      ChordPress{"CtrlAlt", {false, true, true}, false, false},
                      ChordPress{"PlainWithLock", {}, true, true},
                      ChordPress{"ShiftWithLock", {true, false, false}, true, true}),
    testing::CaseName());

// An open cell takes no mark and causes no call, and the middle button leaves a closed cell
// unmarked.
TEST_F(PointerFixture, RightPressCyclesMarksOnClosedCellsOnly) {
  Load({"o....", ".....", ".....", ".....", "....*"});
  Press(Button::Right, 0);
  EXPECT_TRUE(platform.log.empty());
  Press(Button::Right, 1);
  EXPECT_EQ(game.board.CellMark[1], CellMark::Flag);
  Press(Button::Middle, 2);
  EXPECT_EQ(game.board.CellMark[2], CellMark::None);
}

TEST_F(PointerFixture, AfterTheGameEndedCellsIgnorePressesButTheFaceWorks) {
  Load({".....", ".....", ".....", ".....", "....*"});
  for (GameState state : {GameState::Lost, GameState::Won}) {
    game.GameState = state;
    platform.log.clear();
    Press(Button::Left, 3);
    Press(Button::Right, 3);
    EXPECT_TRUE(platform.log.empty());
    PressFace();
    EXPECT_EQ(platform.log, (Lines{"PlaySoundCue 0 on=0", "DrawFace 5"}));
    EXPECT_TRUE(game.FacePressed);
    // No release follows here, so the flag is cleared by hand. Otherwise the second round would
    // pass without a new face press.
    game.FacePressed = false;
  }
}

TEST_F(PointerFixture, FaceHitAreaLeavesOutThePicturesTopLine) {
  Load({".....", ".....", ".....", ".....", "....*"});
  PressFace(-1);  // the face picture's top pixel line
  EXPECT_FALSE(game.FacePressed);
  PointerPress(game, Button::Right, {}, FaceHitArea(game).x + 5, FaceHitArea(game).y + 5);
  EXPECT_FALSE(game.FacePressed);
  PressFace(0);
  EXPECT_TRUE(game.FacePressed);
  // The area starts at y = 12, so the press at -1 lands on 11 and misses, while 0 lands on 12 and
  // counts.
  EXPECT_EQ(FaceHitArea(game), (PixelRect{30, 12, 20, 20}));
}

TEST_F(PointerFixture, ReleaseShowsTheFaceOfTheGameState) {
  Load({".....", ".....", ".....", ".....", "....*"});
  PointerRelease(game);
  game.GameState = GameState::Lost;
  game.MinesHiddenAtLoss = false;
  platform.checks[MenuItem::Menu_Game_BombVisi] = true;  // toggled after the loss
  PointerRelease(game);
  EXPECT_FALSE(game.MinesHiddenAtLoss);  // the board still shows the mines
  game.GameState = GameState::Won;
  PointerRelease(game);
  // Three releases log two faces and nothing else. FacePressed was not set, so none of them resets
  // the board or starts a game.
  EXPECT_EQ(platform.log, (Lines{"DrawFace 1", "DrawFace 3"}));
}

struct ThresholdCase {
  const char* name;
  GameState state;
  bool hiddenAtLoss;
  int16_t opened;
  bool repaints;
};

class FaceRelease : public PointerFixture, public ::testing::WithParamInterface<ThresholdCase> {};

// On 8 x 8 the threshold is 81 / 2.5 = 32.4 changed cells.
TEST_P(FaceRelease, RepaintsOnlyWhenManyCellsChanged) {
  const ThresholdCase& c = GetParam();
  NewGame(game);
  testing::RecordHooks(game, platform.log);
  // NewGame supplies a closed 8 x 8 board, and the fields that the release looks at are then
  // overwritten, so no moves have to be played to reach a count.
  game.GameState = c.state;
  game.MinesHiddenAtLoss = c.hiddenAtLoss;
  game.OpenedCount = c.opened;
  game.FacePressed = true;
  platform.log.clear();
  PointerRelease(game);
  EXPECT_EQ(platform.LogStartingWith("RepaintWindow").size(), c.repaints ? 1u : 0u);
  // Without a full repaint the 8 * 8 = 64 cells are closed one by one. Both ways end in a game in
  // play with the face released.
  EXPECT_EQ(platform.LogStartingWith("ShowClosedCell").size(), c.repaints ? 0u : 64u);
  EXPECT_FALSE(game.FacePressed);
  EXPECT_EQ(game.GameState, GameState::Playing);
}

// The opened count is compared with 32.4, so 32 stays below it and 33 passes. After a win, or a
// loss with the mines shown, 26 is already enough and 25 is not, which fits seven more changed
// cells: 26 + 7 = 33. With the mines hidden at the loss nothing is added.
INSTANTIATE_TEST_SUITE_P(
    Beginner, FaceRelease,
    ::testing::Values(ThresholdCase{"Playing32", GameState::Playing, false, 32, false},
                      ThresholdCase{"Playing33", GameState::Playing, false, 33, true},
                      ThresholdCase{"LostMinesShown26", GameState::Lost, false, 26, true},
                      ThresholdCase{"LostMinesShown25", GameState::Lost, false, 25, false},
                      ThresholdCase{"LostMinesHidden32", GameState::Lost, true, 32, false},
                      ThresholdCase{"Won26", GameState::Won, false, 26, true}),
    testing::CaseName());

class PointerRows : public ::testing::TestWithParam<testing::EditionRow> {};

// A mark is shown at once where the row refreshes step by step; the face
// button undoes a barely changed game in place or starts a new one; a click
// beside the board starts a new game only where the row says so.
TEST_P(PointerRows, MarkFaceAndWindowClickFollowTheRow) {
  const EditionTraits& t = *GetParam().traits;
  FakePlatform platform;
  // Built from the row's traits and not from an Edition, so rows that mix traits can be tested
  // too.
  Game game(platform, t);
  NewGame(game);
  testing::RecordHooks(game, platform.log);
  platform.log.clear();
  const PixelRect box = CellBox(game.board, 1, 1);
  PointerPress(game, Button::Right, {}, box.x + 10, box.y + 7);
  Lines mark = {"PlaySoundCue 4 on=0", "ShowCellMark 1 new=flag overlay=0 mark=none"};
  if (t.refreshesEachStep) mark.push_back("RefreshSurface");
  EXPECT_EQ(platform.log, mark);

  // Set directly, so the release takes the face path without a press that would add its own calls.
  // One mark is the sole change so far, far below the repaint threshold.
  game.FacePressed = true;
  platform.log.clear();
  PointerRelease(game);
  const std::string newGame = "SetCaption Varnelle";
  // The first call tells the two paths apart: a reset in place begins by closing cell 0, a new
  // game by setting the caption.
  EXPECT_EQ(platform.log.front(), t.faceResetsInPlace ? "ShowClosedCell 0" : newGame);

  platform.log.clear();
  WindowClick(game);
  if (t.windowClickStartsNewGame) {
    EXPECT_EQ(platform.log.front(), newGame);
  } else {
    EXPECT_TRUE(platform.log.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerRows, ::testing::ValuesIn(testing::kEditionRows),
                         testing::EditionRowName());

}  // namespace
}  // namespace varnelle
