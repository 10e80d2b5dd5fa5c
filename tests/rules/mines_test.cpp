#include "rules/mines.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/lifecycle.h"
#include "rules/play.h"
#include "tests/support/board_picture.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using testing::MinesOn;
using testing::NeighbourCountsConsistent;

struct Size {
  int16_t w, h, mines;
};

class Placement : public ::testing::TestWithParam<Size> {};

// The clock of the fake never moves: every draw is re-seeded with the same
// seconds value, which must still give fresh draws for placement to finish.
TEST_P(Placement, PlacesExactlyTheMinesWithConsistentCounts) {
  FakePlatform p;
  Game g(p, Edition::A);
  const Size s = GetParam();
  SetBoardSize(g.board, s.w, s.h, s.mines);
  PlaceMines(g);
  EXPECT_EQ(MinesOn(g.board), s.mines);
  EXPECT_TRUE(NeighbourCountsConsistent(g.board));
}

INSTANTIATE_TEST_SUITE_P(Boards, Placement,
                         ::testing::Values(Size{8, 8, 7}, Size{30, 16, 66}, Size{5, 5, 24},
                                           Size{50, 50, 2499}, Size{9, 7, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" +
                                  std::to_string(info.param.h) + "_" +
                                  std::to_string(info.param.mines);
                         });

TEST(Rng, ReseedingWithTheSameSecondsGivesFreshDraws) {
  Rng r;
  std::set<double> seen;
  for (int i = 0; i < 100; ++i) {
    r.Reseed(56);
    const double x = r.Next();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    seen.insert(x);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Relocation, MovesTheMineAwayAndKeepsCountsConsistent) {
  FakePlatform p;
  for (int trial = 0; trial < 20; ++trial) {
    Game g(p, Edition::A);
    g.rng = Rng(1000 + trial);
    SetBoardSize(g.board, 8, 8, 30);
    PlaceMines(g);
    int16_t mined = 0;
    while (!IsMined(g.board, mined)) ++mined;
    EXPECT_TRUE(RelocateMine(g, mined));
    EXPECT_FALSE(IsMined(g.board, mined));
    EXPECT_EQ(MinesOn(g.board), 30);
    EXPECT_TRUE(NeighbourCountsConsistent(g.board));
  }
}

TEST(Relocation, LeavesASafeCellUnchanged) {
  FakePlatform p;
  Game g(p, Edition::A);
  SetBoardSize(g.board, 8, 8, 7);
  PlaceMines(g);
  int16_t safe = 0;
  while (IsMined(g.board, safe)) ++safe;
  const auto before = g.board.CellValue;
  EXPECT_FALSE(RelocateMine(g, safe));
  EXPECT_EQ(g.board.CellValue, before);
}

// With a single safe cell, a first opening on a mine moves the mine onto
// that cell, and the opened cell is then the only safe one: an instant win.
TEST(Relocation, AllButOneMinedBoardIsWonByTheFirstOpening) {
  FakePlatform p;
  Game g(p, Edition::A);
  SetBoardSize(g.board, 5, 5, 24);
  NewGame(g);
  int16_t mined = 0;
  while (!IsMined(g.board, mined)) ++mined;
  RelocateMine(g, mined);
  EXPECT_EQ(MinesOn(g.board), 24);
  EXPECT_TRUE(NeighbourCountsConsistent(g.board));
  OpenCell(g, mined);
  EXPECT_EQ(g.GameState, GameState::Won);
}

}  // namespace
}  // namespace varnelle
