#include "autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/lifecycle.h"
#include "rules/mines.h"
#include "rules/play.h"
#include "tests/autopilot/pilot_test_support.h"
#include "tests/support/case_names.h"
#include "tests/support/edition_rows.h"

namespace varnelle {
namespace {

using testing::PictureOf;
using testing::PilotGame;
using Rows = std::vector<std::string_view>;
using Lines = std::vector<std::string>;

std::string Caption(int phase) {
  return "SetCaption " + std::string(kAutoPilotCaptions[phase - 1]);
}

std::vector<std::string> Picture(const Rows& rows) { return {rows.begin(), rows.end()}; }

// A corner mine with a question-marked mine beside it: every open number
// around them is forced (a board the auto-pilot would work on).
const Rows kForcedCorner = {"*!oooo", "oooooo", "oooooo", "oooooo", "ooooo."};

// --- What a command costs, and when it does nothing -------------------------

class EndedGameTest : public ::testing::TestWithParam<GameState> {};

TEST_P(EndedGameTest, ChangesNothingNotEvenTheTime) {
  PilotGame t;
  t.Set(kForcedCorner);
  t.game.GameState = GetParam();
  t.game.ElapsedTime = 120;
  const int16_t minesLeft = t.game.MinesLeft;

  RunAutoPilot(t.game);

  EXPECT_EQ(t.game.ElapsedTime, 120);
  EXPECT_EQ(t.game.MinesLeft, minesLeft);
  EXPECT_EQ(PictureOf(t.game.board), Picture(kForcedCorner));
  EXPECT_EQ(t.platform.log, Lines{});
}

INSTANTIATE_TEST_SUITE_P(States, EndedGameTest, ::testing::Values(GameState::Lost, GameState::Won),
                         [](const auto& info) {
                           return info.param == GameState::Lost ? "Lost" : "Won";
                         });

struct PenaltyCase {
  const char* name;
  int16_t before;
  int16_t after;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) { *os << c.name; }

class TimePenaltyTest : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(TimePenaltyTest, AddsOneThousandWhileBelow8500) {
  PilotGame t;
  NewGame(t.game);  // nothing opened yet
  t.game.ElapsedTime = GetParam().before;
  RunAutoPilot(t.game);
  EXPECT_EQ(t.game.ElapsedTime, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Times, TimePenaltyTest,
                         ::testing::Values(PenaltyCase{"JustBelow", 8499, 9499},
                                           PenaltyCase{"AtTheLimit", 8500, 8500},
                                           PenaltyCase{"BeforeTheFirstOpening", 0, 1000}),
                         testing::CaseName());

TEST(AutoPilot, FreshBoardEndsAfterOnePassWithOnlyThePenalty) {
  for (const Edition edition : {Edition::A, Edition::B}) {
    SCOPED_TRACE(edition == Edition::A ? "edition A" : "edition B");
    PilotGame t(edition);
    NewGame(t.game);
    const std::vector<std::string> board = PictureOf(t.game.board);
    t.platform.log.clear();

    RunAutoPilot(t.game);

    Lines expected = {Caption(1), Caption(2), Caption(3), "DrawFace 1"};
    if (edition == Edition::A) expected.insert(expected.begin(), "RepaintStatusPanel");
    EXPECT_EQ(t.platform.log, expected);
    EXPECT_EQ(PictureOf(t.game.board), board);
    EXPECT_EQ(t.game.MinesLeft, t.game.board.MineCount);
    EXPECT_EQ(t.game.ElapsedTime, 1000);
  }
}

// --- The three rules --------------------------------------------------------

struct RuleCase {
  const char* name;
  Rows before;
  Rows after;
  int16_t minesLeftAfter;
};

// A question mark counts as closed in phases 1 and 2 but is never flagged,
// and phase 3 ignores it.
const RuleCase kQuestionMarkCases[] = {
    // Numbers around both mines see two closed cells and flag only the
    // unmarked one.
    {"FlaggingCountsButNeverFlagsIt",
     kForcedCorner,
     {"X!oooo", "oooooo", "oooooo", "oooooo", "ooooo."},
     1},
    {"ChordingOpensIt",
     {"X?oooo", "oooooo", "oooooo", "oooooo", "ooooo."},
     {"Xooooo", "oooooo", "oooooo", "oooooo", "ooooo."},
     0},
    // (4,3) shows 1 with two closed unmarked cells at its top apex once the
    // question mark at (5,2) is left out.
    {"SearchIgnoresIt",
     {"oooooooooo", "oooooooooo", "ooo.*?..oo", "ooooooo.oo", "oooooooooo", "oooooooooo"},
     {"oooooooooo", "oooooooooo", "ooo.*?oooo", "oooooooooo", "oooooooooo", "oooooooooo"},
     1},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class QuestionMarkTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(QuestionMarkTest, KeepsItsMark) {
  const RuleCase& c = GetParam();
  PilotGame t;
  t.Set(c.before);
  std::vector<int16_t> questioned;
  for (int16_t i = 0; i < t.game.board.CellCount; ++i) {
    if (t.game.board.CellMark[i] == CellMark::Question) questioned.push_back(i);
  }

  RunAutoPilot(t.game);

  EXPECT_EQ(PictureOf(t.game.board), Picture(c.after));
  EXPECT_EQ(t.game.MinesLeft, c.minesLeftAfter);
  EXPECT_EQ(t.game.GameState, GameState::Playing);
  for (const int16_t i : questioned)
    EXPECT_EQ(t.game.board.CellMark[i], CellMark::Question) << "cell " << i;
}

INSTANTIATE_TEST_SUITE_P(Phases, QuestionMarkTest, ::testing::ValuesIn(kQuestionMarkCases),
                         testing::CaseName());

class FlaggingTest : public ::testing::TestWithParam<testing::EditionRow> {};

// Cells 1 and 2 are forced by cell 3 (and again by later numbers, which see
// them flagged); cell 0 carries the player's flag already.
TEST_P(FlaggingTest, FlagsOnlyUnmarkedCellsDrawingEachBeforeItChanges) {
  PilotGame t(*GetParam().traits);
  t.Set({"X**ooo", "oooooo", "oooooo", "oooooo", "ooooo."});
  ASSERT_EQ(t.game.MinesLeft, 2);

  RunAutoPilot(t.game);

  EXPECT_EQ(PictureOf(t.game.board), Picture({"XXXooo", "oooooo", "oooooo", "oooooo", "ooooo."}));
  EXPECT_EQ(t.game.MinesLeft, 0);
  Lines flagging;
  for (const std::string& line : t.platform.log) {
    if (line.starts_with("ShowCellMark") || line == "RefreshSurface") flagging.push_back(line);
  }
  Lines expected = {"ShowCellMark 1 new=flag overlay=0 mark=none",
                    "ShowCellMark 2 new=flag overlay=0 mark=none"};
  if (GetParam().traits->refreshesEachStep) {
    expected = {expected[0], "RefreshSurface", expected[1], "RefreshSurface"};
  }
  EXPECT_EQ(flagging, expected);
  EXPECT_TRUE(t.platform.LogStartingWith("PlaySoundCue").empty()) << "flagging is silent";
}

INSTANTIATE_TEST_SUITE_P(Rows, FlaggingTest, ::testing::ValuesIn(testing::kEditionRows),
                         testing::EditionRowName());

// --- How a command ends -----------------------------------------------------

// The last cell, (5,4), is the only candidate of the search; its twin (4,4)
// opens (3,3), then the empty (2,4), whose region opens the safe (4,3) and
// wins with nothing closed and unmarked left to meet. Flagging runs once
// more before chording notices the win.
TEST(AutoPilot, WinInTheLastSearchRunsOneMoreFlaggingPass) {
  PilotGame t;
  t.Set({"oooooo", "oooooo", "oooooo", "ooo..*", "oo.ooo"});

  RunAutoPilot(t.game);

  EXPECT_EQ(t.game.GameState, GameState::Won);
  EXPECT_EQ(t.game.MinesLeft, 0);
  EXPECT_EQ(t.game.board.CellMark[t.Cell(5, 3)], CellMark::Flag);
  EXPECT_EQ(t.platform.caption, kAutoPilotCaptions[1]);
  const Lines& log = t.platform.log;
  const auto win = std::find(log.begin(), log.end(), "CheckBestTime 1000");
  ASSERT_NE(win, log.end());
  EXPECT_EQ(Lines(win + 1, log.end()),
            (Lines{Caption(1), "ShowCellMark 23 new=flag overlay=0 mark=none", Caption(2)}));
}

// The player's wrong flag on (1,0) is trusted: the chord of (2,0) opens the
// mine first in its list and stops, leaving (3,0) closed; the command ends
// with the lost face and the chording caption.
TEST(AutoPilot, WrongPlayerFlagLosesInChordingAndStops) {
  PilotGame t;
  t.Set({"*F.ooo", "oooooo", "oooooo", "oooooo", "oooooo"});

  RunAutoPilot(t.game);

  EXPECT_EQ(t.game.GameState, GameState::Lost);
  EXPECT_EQ(PictureOf(t.game.board), Picture({"*F.ooo", "oooooo", "oooooo", "oooooo", "oooooo"}));
  EXPECT_EQ(t.platform.LogStartingWith("PlaySoundCue ").size(), 1u) << "opened after the loss";
  EXPECT_EQ(t.platform.caption, kAutoPilotCaptions[1]);
  EXPECT_TRUE(t.platform.LogStartingWith(Caption(3)).empty());
  EXPECT_TRUE(t.platform.LogStartingWith("DrawFace 1").empty());
}

// --- Played from real first openings ---------------------------------------

struct BoardSize {
  const char* name;
  int16_t width;
  int16_t height;
  int16_t mines;
  int boards;
};

void PrintTo(const BoardSize& s, std::ostream* os) { *os << s.name; }

class RandomBoardTest : public ::testing::TestWithParam<BoardSize> {};

TEST_P(RandomBoardTest, NeverOpensAMineFlagsOnlyMinesAndStops) {
  const BoardSize& size = GetParam();
  int totalFlags = 0;
  int totalOpened = 0;
  for (int seed = 1; seed <= size.boards; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::FakePlatform platform;
    platform.now = {10, seed % 60, (seed * 7) % 60};
    Game game(platform, Edition::A);
    InstallAutopilotHooks(game);
    game.rng = Rng(static_cast<uint64_t>(seed) * 0x2545F4914F6CDD1Dull);
    SetBoardSize(game.board, size.width, size.height, size.mines);
    NewGame(game);
    const Board& b = game.board;
    const auto first = static_cast<int16_t>((seed * 7919) % b.CellCount);
    RelocateMine(game, first);
    OpenCell(game, first);
    if (game.GameState != GameState::Playing) continue;  // the first opening already won
    const int16_t openedBefore = game.OpenedCount;
    platform.log.clear();

    RunAutoPilot(game);

    ASSERT_NE(game.GameState, GameState::Lost) << "opened a mine";
    int16_t flags = 0;
    for (int16_t i = 0; i < b.CellCount; ++i) {
      if (b.CellMark[i] != CellMark::Flag) continue;
      ++flags;
      ASSERT_TRUE(IsMined(b, i)) << "flag on safe cell " << i;
    }
    EXPECT_EQ(game.MinesLeft, b.MineCount - flags);
    const auto passes = platform.LogStartingWith(Caption(1)).size();
    EXPECT_LE(passes, static_cast<size_t>(b.CellCount) + 1);
    totalFlags += flags;
    totalOpened += game.OpenedCount - openedBefore;

    if (game.GameState == GameState::Playing) {
      // Where it stopped, no rule applies any more: a second command finds
      // nothing in one pass.
      const std::vector<std::string> stopped = PictureOf(b);
      platform.log.clear();
      RunAutoPilot(game);
      EXPECT_EQ(PictureOf(b), stopped);
      EXPECT_EQ(platform.LogStartingWith(Caption(1)).size(), 1u);
    }
  }
  EXPECT_GT(totalFlags + totalOpened, 0) << "the auto-pilot never had anything to do";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RandomBoardTest,
    ::testing::Values(BoardSize{"Beginner", 8, 8, 7, 60}, BoardSize{"Intermediate", 16, 16, 27, 40},
                      BoardSize{"Expert", 30, 16, 66, 40}, BoardSize{"Smallest", 5, 5, 4, 60},
                      BoardSize{"Crowded", 20, 10, 50, 40}, BoardSize{"Largest", 50, 50, 400, 10}),
    testing::CaseName());

// Every step of the auto-pilot on dealt boards, condensed: each hook call and
// caption in order, and the board it leaves. The figures were taken from the
// plain algorithm that surveys every opened cell on every pass, so any
// shortcut that changes a single opening, flag, drawing, caption or its order
// shows here.
struct RecordedRuns {
  const char* name;
  int16_t width;
  int16_t height;
  int16_t mines;
  int boards;
  uint64_t digest;
};

void PrintTo(const RecordedRuns& r, std::ostream* os) { *os << r.name; }

uint64_t Fnv1a(uint64_t h, std::string_view text) {
  for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
  return (h ^ 0xFF) * 0x100000001B3ull;  // ends each text
}

class RecordedRunsTest : public ::testing::TestWithParam<RecordedRuns> {};

TEST_P(RecordedRunsTest, RepeatEveryStep) {
  const RecordedRuns& r = GetParam();
  uint64_t digest = 0xCBF29CE484222325ull;
  int worked = 0;
  for (int seed = 1; seed <= r.boards; ++seed) {
    for (const Edition edition : {Edition::A, Edition::B}) {
      PilotGame p(edition);
      Game& game = p.game;
      p.platform.now = {10, seed % 60, (seed * 7) % 60};
      game.rng = Rng(static_cast<uint64_t>(seed) * 0x2545F4914F6CDD1Dull);
      SetBoardSize(game.board, r.width, r.height, r.mines);
      NewGame(game);
      const auto first = static_cast<int16_t>((seed * 7919) % game.board.CellCount);
      RelocateMine(game, first);
      OpenCell(game, first);
      p.platform.log.clear();
      const std::vector<std::string> before = PictureOf(game.board);
      RunAutoPilot(game);
      if (PictureOf(game.board) != before) ++worked;
      for (const std::string& line : p.platform.log) digest = Fnv1a(digest, line);
      for (const std::string& row : PictureOf(game.board)) digest = Fnv1a(digest, row);
      // The state as its number, the digest's own record of it.
      digest = Fnv1a(digest, std::to_string(static_cast<int>(game.GameState)) + " " +
                                 std::to_string(game.MinesLeft) + " " +
                                 std::to_string(game.ElapsedTime));
    }
  }
  EXPECT_GT(worked, r.boards / 2) << "too few boards gave the auto-pilot work";
  EXPECT_EQ(digest, r.digest) << std::hex << "0x" << digest;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RecordedRunsTest,
    ::testing::Values(RecordedRuns{"Expert", 30, 16, 66, 30, 0x75ab468991b1fabf},
                      RecordedRuns{"Intermediate", 16, 16, 27, 30, 0xdb2a38ea57920ee3},
                      RecordedRuns{"Largest", 50, 50, 250, 12, 0x1bc41e5267c1b979}),
    testing::CaseName());

}  // namespace
}  // namespace varnelle
