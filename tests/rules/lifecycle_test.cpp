/*
 * Runs a game through its starts, timer ticks and resets against a fake platform, and checks both
 * the state left behind and the order of the calls made. RecordHooks sends the game's hooks to the
 * same log that the platform writes, so drawing and window calls can be compared as one sequence.
 * Most sequence checks compare the whole log, so an added, dropped or moved call fails them. Tests
 * that need only a later step clear the log first.
 */
#include "rules/lifecycle.h"

#include <gtest/gtest.h>

#include "rules/play.h"
#include "rules/texts.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/edition_rows.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using testing::RecordHooks;
using Lines = std::vector<std::string>;

struct LifecycleFixture : ::testing::Test, testing::FakeGame {
  void SetUp() override { RecordHooks(game, platform.log); }
};

// The blank stands where a minus sign would go. The timer caption is built from this text, which
// is why it reads "R: 7" but "R:-1".
TEST(NumberText, WritesASpaceBeforeNonNegativeNumbers) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(12), " 12");
  EXPECT_EQ(NumberText(-1), "-1");
  EXPECT_EQ(NumberText(10000), " 10000");
}

// The log expected up to the point where the editions part. The defaults are set before
// LoadSettings, and only the refresh item's name depends on the traits. The outer size is the
// client size plus 2 across and 22 down: 110 + 2 = 112 and 143 + 22 = 165.
Lines FirstStartLog(const EditionTraits& t) {
  const std::string refresh = testing::MenuItemName(t.refreshItem);
  return {"SetCaption Varnelle",
          "SetTimerInterval 1000",
          "SetTimerEnabled 1",
          "FillCornerTable",
          "SetChecked Menu_Game_Begin 1",
          "SetChecked Menu_Times_Mono 1",
          "SetChecked Menu_Game_BombVisi 0",
          "SetChecked Menu_Game_Sound 0",
          "SetChecked Menu_Game_CTRLLOCK 0",
          "SetChecked " + refresh + " 0",
          "LoadSettings",
          "SetOuterWidth 112",
          "SetOuterHeight 165",
          "SetOuterWidth 112",
          "SetOuterHeight 165"};
}

class FirstNewGame : public ::testing::TestWithParam<testing::EditionRow> {};

// Defaults first, then the row's way onto the screen: a fresh picture before
// the mines are placed, or the window shown and repainted once they are.
TEST_P(FirstNewGame, AppliesDefaultsThenPaintsAsTheRowSays) {
  const EditionTraits& t = *GetParam().traits;
  FakePlatform platform;
  Game game(platform, t);
  RecordHooks(game, platform.log);
  // Set after RecordHooks so that this version is the one in place. It counts the mines at the
  // moment of the call, so "mines=0" proves the picture is painted before any are laid.
  game.hooks.PaintNewBoard = [&] {
    platform.log.push_back("PaintNewBoard mines=" + std::to_string(testing::MinesOn(game.board)));
  };
  NewGame(game);
  Lines expected = FirstStartLog(t);
  if (t.newBoardPaint == NewBoardPaint::FreshPictureFirst)
    expected.push_back("PaintNewBoard mines=0");
  if (t.newGameShowsWindow) expected.push_back("ShowWindow");
  if (t.newBoardPaint == NewBoardPaint::WholeWindowAfter) expected.push_back("RepaintWindow");
  EXPECT_EQ(platform.log, expected);
  EXPECT_TRUE(game.FirstLoadDone);
  EXPECT_EQ(game.ProgramDirectory, platform.programDirectory);
  EXPECT_EQ(platform.client.width, 110);   // 10 W + 30
  EXPECT_EQ(platform.client.height, 143);  // 11 H + 55
  EXPECT_EQ(game.MinesLeft, 7);
  EXPECT_EQ(testing::MinesOn(game.board), 7);
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstNewGame, ::testing::ValuesIn(testing::kEditionRows),
                         testing::EditionRowName());

// The second start logs no SetChecked, LoadSettings or FillCornerTable, and the scale of 2 set in
// between survives. The 22 pixels of outer height are not scaled: 2 x 143 = 286 for the client,
// 308 outside.
TEST_F(LifecycleFixture, LaterNewGamesKeepOptionsAndSizeOnce) {
  NewGame(game);
  game.ViewScale = 2;
  platform.log.clear();
  NewGame(game);
  EXPECT_EQ(platform.log,
            (Lines{"SetCaption Varnelle", "SetTimerInterval 1000", "SetTimerEnabled 1",
                   "SetOuterWidth 224", "SetOuterHeight 308", "ShowWindow", "RepaintWindow"}));
  EXPECT_EQ(platform.client.height, 286);  // 2 x (11 H + 55)
}

TEST_F(LifecycleFixture, NewGameResetsTheCountersAndTheBoard) {
  // The first game gives a real board; each field is then set to something other than its starting
  // value, so a reset that misses one shows.
  NewGame(game);
  game.board.CellOpen[3] = CellOpen::Opened;
  game.board.CellMark[4] = CellMark::Question;
  game.GameState = GameState::Lost;
  game.ElapsedTime = 99;
  game.OpenedCount = 5;
  game.FacePressed = true;
  game.ExplodedCell = 9;
  game.DialogAccepted = true;
  NewGame(game);
  EXPECT_EQ(game.GameState, GameState::Playing);
  EXPECT_EQ(game.ElapsedTime, 0);
  EXPECT_EQ(game.OpenedCount, 0);
  EXPECT_FALSE(game.FacePressed);
  EXPECT_EQ(game.ExplodedCell, kNoCell);
  EXPECT_FALSE(game.DialogAccepted);
  EXPECT_EQ(game.board.CellOpen[3], CellOpen::Closed);
  EXPECT_EQ(game.board.CellMark[4], CellMark::None);
  EXPECT_TRUE(testing::NeighbourCountsConsistent(game.board));
}

// A board that slipped past every check still gives a playable game: the
// nearest valid board, with all its mines placed.
struct InvalidBoardCase {
  std::string name;
  int16_t width, height, mines;
  int16_t wantWidth, wantHeight, wantMines;
};

class InvalidBoard : public ::testing::TestWithParam<InvalidBoardCase> {};

TEST_P(InvalidBoard, NewGamePlaysTheNearestValidBoard) {
  const auto& c = GetParam();
  FakePlatform platform;
  Game game(platform, Edition::A);
  // The fields are written directly, so NewGame meets exactly these values. A board set before the
  // first start is kept and corrected, not replaced by the default: 60 x 60 becomes 50 x 50.
  game.board.BoardWidth = c.width;
  game.board.BoardHeight = c.height;
  game.board.CellCount = static_cast<int16_t>(c.width * c.height);
  game.board.MineCount = c.mines;
  NewGame(game);
  EXPECT_EQ(game.board.BoardWidth, c.wantWidth);
  EXPECT_EQ(game.board.BoardHeight, c.wantHeight);
  EXPECT_EQ(game.board.MineCount, c.wantMines);
  EXPECT_TRUE(BoardIsValid(game.board));
  EXPECT_EQ(testing::MinesOn(game.board), c.wantMines);
}

// Sides are brought into 5 to 50 and mines into 1 to one less than the cells. On 5 x 5, 25 mines
// become 24, which leaves one cell free to open.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidBoard,
                         ::testing::Values(InvalidBoardCase{"TooNarrow", 3, 8, 7, 5, 8, 7},
                                           InvalidBoardCase{"TooManyCells", 60, 60, 7, 50, 50, 7},
                                           InvalidBoardCase{"NoMines", 8, 8, 0, 8, 8, 1},
                                           InvalidBoardCase{"NoFreeCell", 5, 5, 25, 5, 5, 24},
                                           InvalidBoardCase{"NegativeSide", -4, 6, 3, 5, 6, 3}),
                         testing::CaseName());

// Counters before one tick, then the caption and time after it.
struct TickCase {
  const char* name;
  int16_t opened, elapsed, minesLeft;
  std::string caption;
  int16_t elapsedAfter;
};

class TimerCaption : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerCaption, ShowsTimeAndMinesLeft) {
  FakePlatform platform;
  Game game(platform, Edition::A);
  const TickCase& c = GetParam();
  game.OpenedCount = c.opened;
  game.ElapsedTime = c.elapsed;
  game.MinesLeft = c.minesLeft;
  TimerTick(game);
  EXPECT_EQ(platform.caption, c.caption);
  EXPECT_EQ(game.ElapsedTime, c.elapsedAfter);
}

// The time advances before the caption is written, so 2 becomes "T: 3". With no cell opened it
// stays at 0, and it stops at 10000: 9999 takes one more step, 10000 takes none. The mines left
// may be negative.
INSTANTIATE_TEST_SUITE_P(
    Ticks, TimerCaption,
    ::testing::Values(TickCase{"NothingOpenedKeepsTimeAtZero", 0, 0, 7, "T: 0 R: 7", 0},
                      TickCase{"FlagsBeforeTheFirstOpening", 0, 0, 5, "T: 0 R: 5", 0},
                      TickCase{"RunsOnceACellIsOpen", 1, 2, -1, "T: 3 R:-1", 3},
                      TickCase{"StopsAtTenThousand", 4, 9999, 3, "T: 10000 R: 3", 10000},
                      TickCase{"StaysAtTenThousand", 4, 10000, 0, "T: 10000 R: 0", 10000}),
    testing::CaseName());

TEST_F(LifecycleFixture, TickWhileMinimisedIsLost) {
  // With a cell open the tick would otherwise count, so a time of 0 shows that being minimised
  // stopped it.
  game.OpenedCount = 1;
  platform.minimised = true;
  TimerTick(game);
  EXPECT_EQ(game.ElapsedTime, 0);
  EXPECT_TRUE(platform.log.empty());
}

TEST_F(LifecycleFixture, TickAfterTheGameEndedStopsTheTimerAndKeepsTheCaption) {
  // Written straight into the fake, so it leaves no log entry; the caption must still hold this
  // text after the tick.
  platform.caption = "T: 5 R:0";
  game.GameState = GameState::Won;
  TimerTick(game);
  EXPECT_EQ(platform.log, (Lines{"SetTimerEnabled 0"}));
  EXPECT_EQ(platform.caption, "T: 5 R:0");
}

TEST_F(LifecycleFixture, EditionADrawsTheCountersEveryTick) {
  TimerTick(game);
  // No game was started, so the mines left are still 0, and with nothing opened so is the time.
  EXPECT_EQ(platform.log, (Lines{"SetCaption T: 0 R: 0", "DrawCounters"}));
  FakePlatform other;
  Game b(other, Edition::B);
  RecordHooks(b, other.log);
  TimerTick(b);
  EXPECT_EQ(other.log, (Lines{"SetCaption T: 0 R: 0"}));
}

struct SwitchCase {
  const char* name;
  std::string commandLine;
  Edition edition;
  bool sheetLoad;
  // Left empty for "/r", whose text depends on where the mines fell; the test compares that one
  // with the dump of the board just made.
  Lines messages;
};

class CommandLineSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineSwitch, ActsOnlyAsTheWholeCommandLineAtEveryNewGame) {
  const SwitchCase& c = GetParam();
  FakePlatform platform;
  Game game(platform, c.edition);
  RecordHooks(game, platform.log);
  platform.commandLine = c.commandLine;
  // The second run shows that the switch is obeyed at later starts too, not just at the first,
  // which also loads the settings.
  for (int run = 0; run < 2; ++run) {
    platform.log.clear();
    platform.messageBoxes.clear();
    NewGame(game);
    EXPECT_EQ(platform.LogStartingWith("SheetLoad").size(), c.sheetLoad ? 1u : 0u);
    if (c.commandLine == "/r") {
      ASSERT_EQ(platform.messageBoxes.size(), 1u);
      EXPECT_EQ(platform.messageBoxes[0], BoardDump(game.board));
    } else {
      EXPECT_EQ(platform.messageBoxes, c.messages);
    }
  }
}

// The match is exact: a trailing blank, a lower-case letter or a second switch makes the command
// line do nothing. The two "/pomu" messages differ only in the number of dots before the final
// stop.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineSwitch,
    ::testing::Values(SwitchCase{"SheetSwitch", "/L", Edition::A, true, {}},
                      SwitchCase{"SheetSwitchWithBlank", "/L ", Edition::A, false, {}},
                      SwitchCase{"SheetSwitchLowerCase", "/l", Edition::A, false, {}},
                      SwitchCase{"DumpSwitch", "/r", Edition::A, false, {}},
                      SwitchCase{"PomuEditionA",
                                 "/pomu",
                                 Edition::A,
                                 false,
                                 {"Tarneさん、２年間笑顔をありがとう。\rそして、さよなら・・・。"}},
                      SwitchCase{
                          "PomuEditionB",
                          "/pomu",
                          Edition::B,
                          false,
                          {"Tarneさん、２年間笑顔をありがとう。\rそして、さよなら・・・・。"}},
                      SwitchCase{"TwoSwitches", "/r /pomu", Edition::A, false, {}}),
    testing::CaseName());

// Five cells of three characters and the "\r" make 16 per row, the last row included. The mine in
// column 2 is written as 13; being apex down in the top row, it adds 1 to the four cells beside it
// and the three below.
TEST(BoardDump, WritesTwoDigitsAndACommaPerCellAndBreaksEachRow) {
  FakePlatform platform;
  Game game(platform, Edition::A);
  testing::SetBoardFromPicture(game, {"..*..", ".....", ".....", ".....", "....."});
  const std::string dump = BoardDump(game.board);
  EXPECT_EQ(dump.substr(0, 16), "01,01,13,01,01,\r");
  EXPECT_EQ(dump.substr(16, 16), "00,01,01,01,00,\r");
  EXPECT_EQ(dump.size(), 5u * 16u);
  EXPECT_EQ(dump.back(), '\r');
}

TEST_F(LifecycleFixture, ResetBoardUndrawsColumnByColumnBeforeClearing) {
  NewGame(game);
  testing::SetBoardFromPicture(game, {"o....", ".....", ".....", ".....", "....*"});
  game.GameState = GameState::Lost;
  platform.log.clear();
  // Notes the state and the cell as they are during the call, so the log shows whether the board
  // was still uncleared when each cell was undrawn.
  game.hooks.ShowClosedCell = [&](int16_t cell) {
    platform.log.push_back("ShowClosedCell " + std::to_string(cell) +
                           " state=" + std::string(testing::NameOf(game.GameState)) +
                           " open=" + std::string(testing::NameOf(game.board.CellOpen[cell])));
  };
  ResetBoard(game);
  const Lines undraw = platform.LogStartingWith("ShowClosedCell");
  ASSERT_EQ(undraw.size(), 25u);
  EXPECT_EQ(undraw[0], "ShowClosedCell 0 state=lost open=opened");
  EXPECT_EQ(undraw[1], "ShowClosedCell 5 state=lost open=closed");  // column 0, row 1
  EXPECT_EQ(undraw[5], "ShowClosedCell 1 state=lost open=closed");
  // The undrawing must fill the first 25 entries, one for each cell of the 5 x 5 board; the size
  // check above keeps this offset inside the log.
  const Lines tail(platform.log.begin() + 25, platform.log.end());
  EXPECT_EQ(tail, (Lines{"SetTimerInterval 1000", "SetTimerEnabled 1", "SetCaption T: 0 R: 1",
                         "SetOuterWidth 82", "SetOuterHeight 132", "DrawCounters", "DrawFace 1",
                         "ShowWindow"}));
  EXPECT_EQ(game.GameState, GameState::Playing);
  EXPECT_EQ(game.board.CellOpen[0], CellOpen::Closed);
  EXPECT_EQ(testing::MinesOn(game.board), 1);
}

}  // namespace
}  // namespace varnelle
