/*
 * Plays moves on small boards written as pictures and checks the resulting board, the game state
 * and the order of the logged hook calls. In a picture, o is an opened cell, a dot a closed safe
 * one and * a closed mine; F and X are flags on a safe cell and on a mine, ? and ! question marks
 * likewise. Cells are numbered row by row from 0, so an index is row times width plus column. The
 * last group builds its own game for each edition row, while the other tests share a fixture.
 */
#include "rules/play.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/geometry.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/edition_rows.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using testing::PictureOf;
using testing::RecordHooks;
using testing::SetBoardFromPicture;
using Picture = std::vector<std::string_view>;
using Lines = std::vector<std::string>;

struct PlayFixture : ::testing::Test, testing::FakeGame {
  std::vector<std::string> Rows() const { return PictureOf(game.board); }
  Lines Hooks(const std::string& prefix) const { return platform.LogStartingWith(prefix); }
};

// A wall two columns wide of flags and question marks: no direction reaches
// further than two columns, so the region cannot pass it.
TEST_F(PlayFixture, RegionStopsAtFlagsAndQuestionMarks) {
  Load({"...F?.....",  //
        "...?F.....",  //
        "...FF.....",  //
        "...??.....",  //
        "...F?....*"});
  OpenCell(game, 0);
  EXPECT_EQ(Rows(), (Lines{"oooF?.....", "ooo?F.....", "oooFF.....", "ooo??.....", "oooF?....*"}));
  // Three columns of five rows lie left of the wall; the safe cells beyond it stay closed, so the
  // game is not won.
  EXPECT_EQ(game.OpenedCount, 15);
  EXPECT_EQ(game.GameState, GameState::Playing);
}

TEST_F(PlayFixture, RegionOpensInWalkOrderAndDrawsEachCellWhileClosed) {
  Load({".....", ".....", ".....", ".....", "....*"});
  OpenCell(game, 12);
  const Lines shown = Hooks("ShowOpenedCell");
  ASSERT_GE(shown.size(), 13u);
  EXPECT_EQ(shown[0], "ShowOpenedCell 12 open=closed mark=none");
  int i = 1;
  // Cell 12 is the centre of the 5 x 5 board, so no direction leaves it.
  for (int16_t d = 0; d < kDirectionCount; ++d) {
    EXPECT_EQ(shown[i++], "ShowOpenedCell " + std::to_string(NeighbourOf(game.board, 12, d)) +
                              " open=closed mark=none");
  }
  EXPECT_EQ(shown.size(), 24u);                   // every safe cell, each drawn once
  EXPECT_EQ(Hooks("PlaySoundCue 1").size(), 1u);  // one cue for the whole region
}

TEST_F(PlayFixture, OpeningANumberDrawsItBeforeOpeningIt) {
  Load({"*....", ".....", ".....", ".....", "....."});
  OpenCell(game, 1);
  // The hook still sees the cell closed, so drawing comes before the state change. Cell 1 touches
  // the mine at 0, and a number opens no neighbours.
  EXPECT_EQ(platform.log,
            (Lines{"DrawFace 2", "PlaySoundCue 1 on=0", "ShowOpenedCell 1 open=closed mark=none"}));
  EXPECT_EQ(game.board.CellOpen[1], CellOpen::Opened);
  EXPECT_EQ(game.OpenedCount, 1);
}

struct ChordCase {
  const char* name;
  Picture board;
  Lines after;
  GameState state;
};

// Takes the parameter through WithParamInterface because PlayFixture already brings in
// ::testing::Test.
class ChordTest : public PlayFixture, public ::testing::WithParamInterface<ChordCase> {};

// Cell 19 (column 3, row 2, apex up) shows 3: mines at 10, 12 and 20.
TEST_P(ChordTest, OpensOnlyWhenFlagsMatchTheNumber) {
  const ChordCase& c = GetParam();
  Load(c.board);
  ASSERT_EQ(game.board.CellValue[19], 3);
  Chord(game, 19);
  EXPECT_EQ(Rows(), c.after);
  EXPECT_EQ(game.GameState, c.state);
}

// Cell 19 needs exactly three flags around it. The first case has two, at 10 and 20, since the
// question mark on 12 does not count; the second has four, with 26. In the last, flags at 10, 11
// and 12 make three, but 11 is wrong: 17 and 18 open, the unflagged mine at 20 ends the game, and
// 21 and the row below stay closed.
INSTANTIATE_TEST_SUITE_P(
    Flags, ChordTest,
    ::testing::Values(ChordCase{"TwoFlagsAndAQuestionDoNothing",
                                {"........", "..X.!...", "...oX...", "........", "........"},
                                {"........", "..X.!...", "...oX...", "........", "........"},
                                GameState::Playing},
                      ChordCase{"TooManyFlagsDoNothing",
                                {"........", "..X.X...", "...oX...", "..F.....", "........"},
                                {"........", "..X.X...", "...oX...", "..F.....", "........"},
                                GameState::Playing},
                      ChordCase{"RightFlagsOpenEveryOtherNeighbourQuestionMarksToo",
                                {"*.......", "..X?X...", "...oX...", "........", "........"},
                                // The question-marked 11 opens too; the zeros among the opened
                                // cells carry the opening on, and only numbers border it.
                                {"*...oooo", "..XoXooo", "ooooXooo", "oooooooo", "oooooooo"},
                                GameState::Playing},
                      ChordCase{"WrongFlagsLoseOnTheFirstMineAndStop",
                                {"........", "..XFX...", "...o*...", "........", "........"},
                                {"........", "..XFX...", ".ooo*...", "........", "........"},
                                GameState::Lost}),
    testing::CaseName());

// No mine is near cell 0, so zero flags match its number 0, yet a chord there must not open
// anything.
TEST_F(PlayFixture, ChordOnAnEmptyCellDoesNothing) {
  Load({"o....", ".....", ".....", ".....", "....*"});
  Chord(game, 0);
  EXPECT_TRUE(platform.log.empty());
}

TEST_F(PlayFixture, LossRevealsMinesAndWrongFlagsUnlessHidden) {
  // 0 the opened mine; 2 unmarked mine; 4 question-marked mine; 6 flagged
  // mine; 8 flag on a safe cell; 10 question on a safe cell.
  for (bool hidden : {false, true}) {
    platform.log.clear();
    platform.checks[MenuItem::Menu_Game_BombVisi] = hidden;
    Load({"*.*.!.X.F.?.", "............", "............", "............", "............"});
    OpenCell(game, 0);
    EXPECT_EQ(game.GameState, GameState::Lost);
    EXPECT_EQ(game.ExplodedCell, 0);
    EXPECT_EQ(game.board.CellOpen[0], CellOpen::Closed);
    Lines expected{"DrawFace 2", "PlaySoundCue 2 on=0", "ShowOpenedCell 0 open=closed mark=none",
                   "DrawFace 3"};
    // Overlay 1 shows a mine without a flag, 2 a wrong flag. The opened mine 0, the right flag on
    // 6 and the question mark on 10 get no line.
    if (!hidden) {
      expected.insert(expected.end(), {"ShowCellMark 2 new=none overlay=1 mark=none",
                                       "ShowCellMark 4 new=none overlay=1 mark=question",
                                       "ShowCellMark 8 new=none overlay=2 mark=flag"});
    }
    EXPECT_EQ(platform.log, expected) << (hidden ? "hidden" : "shown");
  }
}

TEST_F(PlayFixture, WinShowsFlagsAndZeroMinesWhateverIsLeft) {
  Load({".....", ".....", ".....", ".....", "....*"});
  game.ElapsedTime = 42;
  // Deliberately at odds with the finished board, so the 0 in the caption cannot come from this
  // counter.
  game.MinesLeft = 3;
  OpenCell(game, 0);
  EXPECT_EQ(game.GameState, GameState::Won);
  EXPECT_EQ(platform.caption, "T: 42 R:0");
  EXPECT_EQ(game.MinesLeft, 3);
  // The flag on the last mine is only drawn, through overlay 3, and not stored as a mark.
  EXPECT_EQ(game.board.CellMark[24], CellMark::None);
  const Lines tail(platform.log.end() - 5, platform.log.end());
  EXPECT_EQ(tail, (Lines{"PlaySoundCue 3 on=0", "DrawFace 4", "SetCaption T: 42 R:0",
                         "ShowCellMark 24 new=none overlay=3 mark=none", "CheckBestTime 42"}));
}

TEST_F(PlayFixture, MarkCycleReturnsToNoMarkAndRestoresTheCount) {
  Load({".....", ".....", ".....", ".....", "....*"});
  const int16_t before = game.MinesLeft;
  // Only a flag counts: it takes one off, the question mark gives it back, and clearing that
  // changes nothing. The cast is needed because before - 1 is an int, which braces refuse to
  // narrow.
  const std::vector<int16_t> counts{static_cast<int16_t>(before - 1), before, before};
  for (int i = 0; i < 3; ++i) {
    CycleMark(game, 7);
    EXPECT_EQ(game.MinesLeft, counts[i]);
  }
  EXPECT_EQ(game.board.CellMark[7], CellMark::None);
  // Each mark is drawn before it is stored, so mark= trails new= by one step.
  EXPECT_EQ(platform.log,
            (Lines{"PlaySoundCue 4 on=0", "ShowCellMark 7 new=flag overlay=0 mark=none",
                   "PlaySoundCue 4 on=0", "ShowCellMark 7 new=question overlay=0 mark=flag",
                   "PlaySoundCue 4 on=0", "ShowCellMark 7 new=none overlay=0 mark=question"}));
}

// The cue is sent with sound off too, as on=0 in the tests above shows; the flag leaves silence to
// the receiver.
TEST_F(PlayFixture, SoundCuesCarryTheSoundCheckMark) {
  platform.checks[MenuItem::Menu_Game_Sound] = true;
  Load({"*....", ".....", ".....", ".....", "....."});
  CycleMark(game, 3);
  EXPECT_EQ(Hooks("PlaySoundCue"), (Lines{"PlaySoundCue 4 on=1"}));
}

class PlayRows : public ::testing::TestWithParam<testing::EditionRow> {};

// A row that refreshes step by step shows the picture after each step of a
// move; the exploded cell is kept only where the row records it.
TEST_P(PlayRows, RefreshesAfterEachStepOfAMoveWhereTheRowDoes) {
  const EditionTraits& t = *GetParam().traits;
  FakePlatform platform;
  Game game(platform, t);
  // Every cell of row 3 touches a mine in row 4, so the region stops there and the bottom row
  // stays closed. The game is thus still running when cell 20 is opened.
  SetBoardFromPicture(game, {".....", ".....", ".....", ".....", "*...*"});
  RecordHooks(game, platform.log);
  OpenCell(game, 2);
  Lines refreshes;
  for (size_t i = 0; i < platform.log.size(); ++i) {
    if (platform.log[i] == "RefreshSurface") refreshes.push_back(platform.log[i - 1]);
  }
  // Once after the first cell, once after its region.
  if (t.refreshesEachStep) {
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[0], "ShowOpenedCell 2 open=closed mark=none");
  } else {
    EXPECT_EQ(refreshes, Lines{});
  }

  platform.log.clear();
  OpenCell(game, 20);  // a mine: refresh after it and after the reveal
  Lines expected = {
      "DrawFace 2",     "PlaySoundCue 2 on=0", "ShowOpenedCell 20 open=closed mark=none",
      "RefreshSurface", "DrawFace 3",          "ShowCellMark 24 new=none overlay=1 mark=none",
      "RefreshSurface"};
  // Rows without step refreshes must make the same calls in the same order, less these lines.
  if (!t.refreshesEachStep) std::erase(expected, "RefreshSurface");
  EXPECT_EQ(platform.log, expected);
  EXPECT_EQ(game.ExplodedCell, t.recordsExplodedCell ? 20 : kNoCell);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayRows, ::testing::ValuesIn(testing::kEditionRows),
                         testing::EditionRowName());

}  // namespace
}  // namespace varnelle
