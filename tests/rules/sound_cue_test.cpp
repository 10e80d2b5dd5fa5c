#include "rules/sound_cue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rules/play.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using Files = std::vector<std::string>;

// The real rules with the real cue table, sound on unless a test turns it
// off; the fake records every wave file started.
class SoundCueTest : public ::testing::Test, public testing::FakeGame {
 protected:
  SoundCueTest() {
    game.hooks.PlaySoundCue = [this](int16_t cue, bool on) { PlaySoundCue(platform, cue, on); };
    platform.checks[MenuItem::Menu_Game_Sound] = true;
  }
};

struct CueCase {
  const char* name;
  int16_t cue;
  const char* file;  // nullptr: silent
};

void PrintTo(const CueCase& c, std::ostream* os) { *os << c.name; }

class SoundCueFileTest : public ::testing::TestWithParam<CueCase> {};

TEST_P(SoundCueFileTest, PlaysItsFileOnlyWhenSoundIsOn) {
  const CueCase& c = GetParam();
  testing::FakePlatform platform;
  PlaySoundCue(platform, c.cue, false);
  EXPECT_EQ(platform.wavesPlayed, Files{});
  PlaySoundCue(platform, c.cue, true);
  EXPECT_EQ(platform.wavesPlayed, c.file ? Files{c.file} : Files{});
}

INSTANTIATE_TEST_SUITE_P(
    AllCues, SoundCueFileTest,
    ::testing::Values(CueCase{"Start", kCueStart, "start.wav"},
                      CueCase{"Open", kCueOpen, "open.wav"}, CueCase{"Mine", kCueMine, "bomb.wav"},
                      CueCase{"WinIsSilent", kCueWin, nullptr},
                      CueCase{"Mark", kCueMark, "flag.wav"}, CueCase{"Negative", -1, nullptr},
                      CueCase{"PastTheTable", 5, nullptr}, CueCase{"FarOutside", 32767, nullptr}),
    testing::CaseName());

TEST_F(SoundCueTest, SoundOffOpensNoFileThroughAWholeGame) {
  platform.checks[MenuItem::Menu_Game_Sound] = false;
  testing::SetBoardFromPicture(game, {"*......",  //
                                      ".......",  //
                                      ".......",  //
                                      ".......",  //
                                      "......*"});
  CycleMark(game, Cell(0, 0));
  CycleMark(game, Cell(6, 4));
  OpenCell(game, Cell(3, 2));
  ASSERT_EQ(game.GameState, GameState::Won);
  EXPECT_EQ(platform.wavesPlayed, Files{});
}

TEST_F(SoundCueTest, RegionOpeningGivesOneOpen) {
  // The question mark keeps the region from reaching the last safe cell.
  testing::SetBoardFromPicture(game, {"*......",  //
                                      ".......",  //
                                      ".......",  //
                                      ".......",  //
                                      "?.....*"});
  OpenCell(game, Cell(3, 2));
  ASSERT_EQ(game.GameState, GameState::Playing);
  ASSERT_EQ(game.OpenedCount, 32);
  EXPECT_EQ(platform.wavesPlayed, Files{"open.wav"});
}

TEST_F(SoundCueTest, ChordOpeningFiveCellsStartsOpenFiveTimes) {
  // The chorded cell (3,2) points up; around it two flagged mines and five
  // closed safe cells, each next to a mine so that none opens a region of
  // its own. The closed corner far away keeps the chord from winning.
  testing::SetBoardFromPicture(game, {"oooooo.",  //
                                      "ooX..oo",  //
                                      "o.oooXo",  //
                                      "o..oooo",  //
                                      "o*oooo*"});
  Chord(game, Cell(3, 2));
  ASSERT_EQ(game.GameState, GameState::Playing);
  ASSERT_EQ(game.OpenedCount, 30);
  EXPECT_EQ(platform.wavesPlayed, Files(5, "open.wav"));
}

TEST_F(SoundCueTest, WinGivesOnlyTheLastOpeningsCue) {
  testing::SetBoardFromPicture(game, {"*oooo",  //
                                      "ooooo",  //
                                      "oo.oo",  //
                                      "ooooo",  //
                                      "oooo*"});
  OpenCell(game, Cell(2, 2));
  ASSERT_EQ(game.GameState, GameState::Won);
  EXPECT_EQ(platform.wavesPlayed, Files{"open.wav"});
}

TEST_F(SoundCueTest, MineGivesBombAndTheRevealedMinesNothing) {
  testing::SetBoardFromPicture(game, {"*...*",  //
                                      ".....",  //
                                      "..*..",  //
                                      ".F...",  //
                                      "*...*"});
  int revealed = 0;
  game.hooks.ShowCellMark = [&revealed](int16_t, CellMark, int16_t overlay) {
    if (overlay != kOverlayNone) ++revealed;
  };
  OpenCell(game, Cell(2, 2));
  ASSERT_EQ(game.GameState, GameState::Lost);
  ASSERT_EQ(revealed, 5);  // four mines and the wrong flag
  EXPECT_EQ(platform.wavesPlayed, Files{"bomb.wav"});
}

}  // namespace
}  // namespace varnelle
