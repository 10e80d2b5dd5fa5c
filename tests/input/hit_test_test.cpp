#include "input/hit_test.h"

#include <gtest/gtest.h>

#include "rules/geometry.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

struct HitCase {
  const char* name;
  int x, y;
  int16_t cell;
};

class HitTest8x8 : public ::testing::TestWithParam<HitCase> {};

// The named positions at scale 1, and the same positions doubled at scale 2.
TEST_P(HitTest8x8, FindsTheTriangleUnderThePointer) {
  testing::FakePlatform p;
  Game g(p, Edition::A);
  const HitCase& c = GetParam();
  EXPECT_EQ(HitTest(g, c.x, c.y, 1), c.cell);
  EXPECT_EQ(HitTest(g, 2 * c.x, 2 * c.y, 2), c.cell);
}

INSTANTIATE_TEST_SUITE_P(Positions, HitTest8x8,
                         ::testing::Values(HitCase{"OnTheLeftMarginLine", 10, 50, -1},
                                           HitCase{"OnTheTopMarginLine", 20, 44, -1},
                                           HitCase{"InsideTheFirstCell", 11, 45, 0},
                                           HitCase{"LeftZigzagEdge", 11, 54, -1},
                                           HitCase{"LowerPartOfAnApexUpCell", 25, 50, 1},
                                           HitCase{"UpperPartBelongsToTheApexDownCell", 25, 46, 0},
                                           HitCase{"PastTheLastRow", 95, 44 + 11 * 8 + 1, -1},
                                           HitCase{"RightOfTheLastColumn", 10 + 10 * 8 + 3, 45, -1},
                                           HitCase{"LeftHalfOfTheLastStrip", 10 + 10 * 8 + 3, 49,
                                                   7}),
                         testing::CaseName());

// True when unscaled pixel (x, y) of the board surface lies inside the
// triangle of `cell`, by the sprite masks.
bool InsideMask(const Board& b, int16_t cell, int x, int y) {
  const PixelRect box = CellBox(b, cell, 1);
  const int dx = x - box.x, k = y - box.y;
  if (dx < 0 || dx >= 20 || k < 0 || k >= 10) return false;
  return OrientationOf(b, cell) == 1 ? (dx >= 9 - k && dx <= 10 + k) : (dx >= k && dx <= 19 - k);
}

class HitTestInverse : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

// Hit-testing is the inverse of drawing: every pixel inside a triangle's mask
// maps to that triangle, and no pixel maps to a cell whose mask misses it.
// The one exception is by design: a point exactly on the left or top margin
// line counts as outside the board.
TEST_P(HitTestInverse, EveryMaskPixelMapsToItsCell) {
  testing::FakePlatform p;
  Game g(p, Edition::A);
  const auto [w, h, scale] = GetParam();
  SetBoardSize(g.board, static_cast<int16_t>(w), static_cast<int16_t>(h), 1);
  const int width = 10 * w + 30, height = 11 * h + 55;
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      const int ux = x / scale, uy = y / scale;
      int16_t owner = -1;
      for (int16_t cell = 0; cell < g.board.CellCount && owner == -1; ++cell) {
        if (InsideMask(g.board, cell, ux, uy)) owner = cell;
      }
      const int16_t hit = HitTest(g, x, y, scale);
      if (x == kLeftMargin * scale || y == kTopMargin * scale) {
        ASSERT_EQ(hit, -1) << "margin line " << x << "," << y;
      } else if (owner != -1) {
        ASSERT_EQ(hit, owner) << "pixel " << x << "," << y;
      } else if (hit != -1) {
        ASSERT_TRUE(InsideMask(g.board, hit, ux, uy)) << "pixel " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, HitTestInverse,
                         ::testing::Combine(::testing::Values(5, 8, 9), ::testing::Values(5, 7),
                                            ::testing::Values(1, 2, 3)));

TEST(HitTest, UsesThePixelFactors) {
  testing::FakePlatform p;
  Game g(p, Edition::A);
  g.PixelFactorX = 15;
  g.PixelFactorY = 15;
  EXPECT_EQ(HitTest(g, 25 * 15, 50 * 15, 1), 1);
  EXPECT_EQ(HitTest(g, 10 * 15, 50 * 15, 1), -1);
}

}  // namespace
}  // namespace varnelle
