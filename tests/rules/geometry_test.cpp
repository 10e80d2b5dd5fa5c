/*
 * Checks which triangular cells touch, where a cell's box lies on the screen, and how halves
 * round. Cells are numbered column + row x width, and apex-up and apex-down triangles alternate,
 * so a direction number means a different offset in each orientation. Hand-written lists pin that
 * numbering on an 8 x 8 board; a property test then holds the lookups against the offset table on
 * several sizes.
 */
#include "rules/geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/case_names.h"

namespace varnelle {
namespace {

Board MakeBoard(int16_t w, int16_t h) {
  Board b;
  SetBoardSize(b, w, h, 1);
  return b;
}

struct NamedNeighbours {
  const char* name;
  int16_t cell;
  std::vector<int16_t> expected;  // by direction 0..11, -1 for none
};

class NeighbourOf8x8 : public ::testing::TestWithParam<NamedNeighbours> {};

TEST_P(NeighbourOf8x8, GivesTheCellsOfEveryDirection) {
  const Board b = MakeBoard(8, 8);
  const auto& c = GetParam();
  for (int16_t d = 0; d < kDirectionCount; ++d) {
    EXPECT_EQ(NeighbourOf(b, c.cell, d), c.expected[d]) << "direction " << d;
  }
}

// Directions run row by row, left to right: apex down has five neighbours above, four beside and
// three below, apex up three, four and five. So cell 7 finds 13, 14 and 15 at directions 7 to 9.
INSTANTIATE_TEST_SUITE_P(
    Corners, NeighbourOf8x8,
    ::testing::Values(
        NamedNeighbours{"TopLeftApexDown", 0, {-1, -1, -1, -1, -1, -1, -1, 1, 2, -1, 8, 9}},
        NamedNeighbours{"TopRightApexUp", 7, {-1, -1, -1, 5, 6, -1, -1, 13, 14, 15, -1, -1}},
        NamedNeighbours{
            "BottomRightApexDown", 63, {53, 54, 55, -1, -1, 61, 62, -1, -1, -1, -1, -1}},
        NamedNeighbours{"SecondColumnApexDown", 9, {-1, 0, 1, 2, 3, -1, 8, 10, 11, 16, 17, 18}}),
    testing::CaseName());

TEST(NeighbourOf, DirectionsOutsideTheTwelveGiveNone) {
  const Board b = MakeBoard(8, 8);
  for (int16_t cell = 0; cell < b.CellCount; ++cell) {
    EXPECT_EQ(NeighbourOf(b, cell, 12), -1);
    EXPECT_EQ(NeighbourOf(b, cell, -1), -1);
  }
}

class NeighbourProperty : public ::testing::TestWithParam<std::pair<int16_t, int16_t>> {};

// The edge tables must agree with plain offset arithmetic, and being a
// neighbour must be mutual; interior cells have all twelve. All twelve at
// once are the same as one by one.
TEST_P(NeighbourProperty, ExistsExactlyOnTheBoardAndIsSymmetric) {
  const Board b = MakeBoard(GetParam().first, GetParam().second);
  for (int16_t cell = 0; cell < b.CellCount; ++cell) {
    const Neighbourhood all = NeighboursOf(b, cell);
    const int col = ColumnOf(b, cell), row = RowOf(b, cell);
    const int o = OrientationOf(b, cell);
    int count = 0;
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      const Offset off = kNeighbourOffsets[o][d];
      const int c = col + off.dColumn, r = row + off.dRow;
      // Column and row are tested apart because an index alone can wrap: on 8 x 8, cell 7 plus 1
      // gives 8, a real cell, but in the next row.
      const bool onBoard = c >= 0 && c < b.BoardWidth && r >= 0 && r < b.BoardHeight;
      const int16_t n = NeighbourOf(b, cell, d);
      ASSERT_EQ(n, onBoard ? c + r * b.BoardWidth : -1) << "cell " << cell << " dir " << d;
      ASSERT_EQ(all[d], n) << "cell " << cell << " dir " << d;
      if (n == -1) continue;
      ++count;
      bool back = false;
      // The way back has another number: 0 reaches 1 by direction 7, 1 reaches 0 by direction 4.
      for (int16_t e = 0; e < kDirectionCount; ++e) back = back || NeighbourOf(b, n, e) == cell;
      ASSERT_TRUE(back) << cell << " -> " << n;
    }
    // Offsets reach two columns and one row, so on 5 x 5 only column 2, rows 1 to 3, counts as
    // interior.
    if (col >= 2 && col <= b.BoardWidth - 3 && row >= 1 && row <= b.BoardHeight - 2) {
      EXPECT_EQ(count, 12) << "interior cell " << cell;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NeighbourProperty,
    ::testing::Values(std::pair<int16_t, int16_t>{5, 5}, std::pair<int16_t, int16_t>{8, 8},
                      std::pair<int16_t, int16_t>{9, 7}, std::pair<int16_t, int16_t>{50, 50}),
    [](const auto& info) {
      return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
    });

// x is 10 x scale x (column + 1) and y is scale x (44 + 11 x row), plus one scaled pixel for apex
// up: column 3, row 2 at scale 2 gives 80 and 2 x (44 + 22 + 1) = 134.
TEST(CellBox, PlacesCellsWithTheApexUpOnePixelLower) {
  const Board b = MakeBoard(8, 8);
  EXPECT_EQ(CellBox(b, 3 + 2 * 8, 2), (PixelRect{80, 134, 40, 20}));  // apex up
  EXPECT_EQ(CellBox(b, 2 + 2 * 8, 2), (PixelRect{60, 132, 40, 20}));  // apex down
  EXPECT_EQ(CellBox(b, 0, 1), (PixelRect{10, 44, 20, 10}));
  EXPECT_EQ(CellBox(b, 63, 3), (PixelRect{240, 363, 60, 30}));
}

TEST(RoundHalfEven, RoundsTiesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.4999), 1);
}

}  // namespace
}  // namespace varnelle
