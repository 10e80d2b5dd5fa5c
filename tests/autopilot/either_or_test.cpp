#include "autopilot/either_or.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "autopilot/autopilot.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "tests/autopilot/pilot_test_support.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

using testing::PictureOf;
using testing::PilotGame;
using Rows = std::vector<std::string_view>;

// --- The corner table against the drawn lattice ---------------------------

struct Point {
  int x;  // in half triangle widths
  int y;  // in rows
  bool operator<(const Point& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Point&) const = default;
};

// The three corners of a cell on the drawn lattice: an apex-up cell spans
// columns c..c+2 with its base at the bottom, an apex-down cell with its
// base at the top.
std::array<Point, 3> Vertices(const Board& b, int16_t cell) {
  const int c = ColumnOf(b, cell);
  const int r = RowOf(b, cell);
  if (OrientationOf(b, cell) == 1) return {{{c, r + 1}, {c + 1, r}, {c + 2, r + 1}}};
  return {{{c, r}, {c + 1, r + 1}, {c + 2, r}}};
}

// Corner row -> the point it names: apex up lower left, top apex, lower
// right; apex down upper left, bottom apex, upper right.
Point CornerPoint(const Board& b, int16_t cell, int corner) {
  const int c = ColumnOf(b, cell);
  const int r = RowOf(b, cell);
  constexpr std::array<Point, 6> kOffset = {{{0, 1}, {1, 0}, {2, 1}, {0, 0}, {1, 1}, {2, 0}}};
  return {c + kOffset[corner].x, r + kOffset[corner].y};
}

TEST(CornerTable, RowsAreTheFiveOtherTrianglesAroundEachCornerPoint) {
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  InstallAutopilotHooks(game);
  SetBoardSize(game.board, 12, 10, 10);
  NewGame(game);  // the first start fills the table through the hook

  const Board& b = game.board;
  for (int16_t cell = 0; cell < b.CellCount; ++cell) {
    const int column = ColumnOf(b, cell);
    const int row = RowOf(b, cell);
    if (column < 2 || column > b.BoardWidth - 3 || row < 1 || row > b.BoardHeight - 2) continue;
    const int first = OrientationOf(b, cell) == 1 ? kFirstCornerApexUp : kFirstCornerApexDown;
    for (int corner = first; corner < first + kCornersPerCell; ++corner) {
      SCOPED_TRACE("cell " + std::to_string(cell) + " corner " + std::to_string(corner));
      const Point point = CornerPoint(b, cell, corner);
      std::set<int16_t> around;
      for (int16_t other = 0; other < b.CellCount; ++other) {
        const auto v = Vertices(b, other);
        if (other != cell && std::find(v.begin(), v.end(), point) != v.end()) around.insert(other);
      }
      const auto& directions = game.CornerTable[corner];
      std::set<int16_t> listed;
      for (const int16_t d : directions) listed.insert(NeighbourOf(b, cell, d));
      EXPECT_EQ(listed, around);
      EXPECT_EQ(around.size(), 5u);
      // Table order is direction order: it fixes the order of the twins.
      EXPECT_TRUE(std::is_sorted(directions.begin(), directions.end()));
    }
  }
}

// --- The search -----------------------------------------------------------

struct SearchCase {
  const char* name;
  Rows before;
  int column;  // the examined cell; all three of its corners are searched
  int row;
  bool progressBefore;
  Rows after;
  bool progressAfter;
  GameState stateAfter;
  std::optional<std::vector<int16_t>> openOrder;  // cells drawn opened, in order
};

// Cell (4,3) of the 10 x 6 boards is apex up and shows 1; the mine beside
// it in row 2 is its only mine.
// clang-format off
const SearchCase kSearchCases[] = {
    {"ApexUpTopApexOpensTwinsOtherNeighbours",
     {"oooooooooo",
      "oooooooooo",
      "ooo.*o..oo",
      "ooooooo.oo",
      "oooooooooo",
      "oooooooooo"}, 4, 3, false,
     {"oooooooooo",
      "oooooooooo",
      "ooo.*ooooo",
      "oooooooooo",
      "oooooooooo",
      "oooooooooo"}, true, GameState::Playing,
     std::vector<int16_t>{26, 27, 37}},  // 37 by the region of 27
    {"ApexDownBottomApex",
     {"oooooooooo",
      "oooooooooo",
      "ooooooo.oo",
      "ooo.*oo.oo",
      "ooooo.oooo",
      "oooooooooo"}, 4, 2, false,
     {"oooooooooo",
      "oooooooooo",
      "oooooooooo",
      "ooo.*ooooo",
      "oooooooooo",
      "oooooooooo"}, true, GameState::Playing, std::vector<int16_t>{27, 37, 45}},
    {"EdgeCellSkipsMissingDirections",
     {".*..oooo",
      "ooo.oooo",
      "oooooooo",
      "oooooooo",
      "oooooooo"}, 0, 1, false,
     {".*oooooo",
      "oooooooo",
      "oooooooo",
      "oooooooo",
      "oooooooo"}, true, GameState::Playing, std::vector<int16_t>{2, 3, 11}},
    // Twins (4,2), (5,2) and (5,3) in table order; (6,2) is shared by the
    // first two, (7,2) belongs to the second only.
    {"SecondTwinSkipsWhatTheFirstOpened",
     {"oooooooooo",
      "ooo.oooo*o",
      "ooo*oo..oo",
      "ooo.oooooo",
      "oooooooooo",
      "oooooooooo"}, 4, 3, false,
     {"oooooooooo",
      "oooooooo*o",
      "ooo*oooooo",
      "ooo.oooooo",
      "oooooooooo",
      "oooooooooo"}, true, GameState::Playing, std::vector<int16_t>{13, 26, 27}},
    {"QuestionMarksAreNeitherCountedNorOpened",
     {"oooooooooo",
      "oooooooooo",
      "ooo.*?..oo",
      "ooooooo?oo",
      "oooooooooo",
      "oooooooooo"}, 4, 3, false,
     {"oooooooooo",
      "oooooooooo",
      "ooo.*?oooo",
      "ooooooo?oo",
      "oooooooooo",
      "oooooooooo"}, true, GameState::Playing, std::vector<int16_t>{26, 27}},
    {"PairNotAroundOneCornerOpensNothing",
     {"oooooooooo",
      "oooooooooo",
      "oooo*o..oo",
      "ooooooo.oo",
      "oo.ooooooo",
      "oooooooooo"}, 4, 3, true,
     {"oooooooooo",
      "oooooooooo",
      "oooo*o..oo",
      "ooooooo.oo",
      "oo.ooooooo",
      "oooooooooo"}, true, GameState::Playing, std::vector<int16_t>{}},
    // The only twin shows 2: its own flag would clear its other neighbours,
    // but a different number is never used.
    {"TwinWithAnotherNumberIsNotUsed",
     {"oooooooooo",
      "oooooooooo",
      "ooo.*o.Xoo",
      "ooooooo.oo",
      "oooooooooo",
      "oooooooooo"}, 4, 3, true,
     {"oooooooooo",
      "oooooooooo",
      "ooo.*o.Xoo",
      "ooooooo.oo",
      "oooooooooo",
      "oooooooooo"}, true, GameState::Playing, std::vector<int16_t>{}},
    // The two closed cells of (0,1) meet only at corners cut off by the edge.
    {"EdgeCornerWithTooFewTrianglesOpensNothing",
     {"*ooooooo",
      "oooooooo",
      ".ooooooo",
      "oooooooo",
      "oooooooo"}, 0, 1, true,
     {"*ooooooo",
      "oooooooo",
      ".ooooooo",
      "oooooooo",
      "oooooooo"}, true, GameState::Playing, std::vector<int16_t>{}},
    // The first twin's empty (7,2) opens the rest of the board, the safe
    // pair cell too; the second twin then meets the mine and stops.
    {"WinMidSearchStopsWithProgressCleared",
     {"..........",
      "..........",
      "....*o....",
      "oooooooooo",
      "oooooooooo",
      "oooooooooo"}, 4, 3, false,
     {"oooooooooo",
      "oooooooooo",
      "oooo*ooooo",
      "oooooooooo",
      "oooooooooo",
      "oooooooooo"}, false, GameState::Won, std::nullopt},
};
// clang-format on

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class EitherOrSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(EitherOrSearchTest, OpensWhatTheTwinsProveSafe) {
  const SearchCase& c = GetParam();
  PilotGame t;
  t.Set(c.before);
  const int16_t cell = t.Cell(c.column, c.row);
  const int16_t first =
      OrientationOf(t.game.board, cell) == 1 ? kFirstCornerApexUp : kFirstCornerApexDown;

  bool progress = c.progressBefore;
  for (int16_t corner = first; corner < first + kCornersPerCell; ++corner) {
    EitherOrSearch(t.game, cell, corner, progress);
  }

  EXPECT_EQ(PictureOf(t.game.board), std::vector<std::string>(c.after.begin(), c.after.end()));
  EXPECT_EQ(progress, c.progressAfter);
  EXPECT_EQ(t.game.GameState, c.stateAfter);
  EXPECT_EQ(t.game.OpenedCount, t.CountOpened()) << "a cell was opened twice";
  if (c.openOrder) {
    EXPECT_EQ(t.OpenedInOrder(), *c.openOrder);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EitherOrSearchTest, ::testing::ValuesIn(kSearchCases),
                         testing::CaseName());

}  // namespace
}  // namespace varnelle
