#include "shell/damage.h"

#include <gtest/gtest.h>

#include <QRect>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace varnelle {
namespace {

// The boxes of the cells of a board: 20 x 10 scaled, ten apart across,
// eleven apart down, the apex-up ones one scaled pixel lower.
std::vector<QRect> CellBoxes(int columns, int rows, int scale,
                             const std::function<bool(int, int)>& changed) {
  std::vector<QRect> boxes;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!changed(c, r)) continue;
      boxes.emplace_back((10 + 10 * c) * scale, (44 + 11 * r + (c + r) % 2) * scale, 20 * scale,
                         10 * scale);
    }
  }
  return boxes;
}

struct DamageCase {
  std::string name;
  std::vector<QRect> added;
  int mostRects;  // what is shown may be fewer rectangles, never more
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::vector<DamageCase> Cases() {
  std::mt19937 random(25);
  std::vector<QRect> scattered;
  for (int i = 0; i < 300; ++i) {
    scattered.emplace_back(random() % 1500, random() % 1700, 1 + random() % 90, 1 + random() % 40);
  }
  const auto all = [](int, int) { return true; };
  return {
      {"OneCell", CellBoxes(50, 50, 3, [](int c, int r) { return c == 7 && r == 9; }), 1},
      {"TheSameCellAgain", std::vector<QRect>(100, QRect(40, 50, 60, 30)), 1},
      {"TwoCellsFarApart",
       CellBoxes(50, 50, 3,
                 [](int c, int r) { return (c == 1 && r == 1) || (c == 40 && r == 45); }),
       2},
      {"ARowOfCells", CellBoxes(50, 50, 3, [](int, int r) { return r == 20; }), 1},
      {"TheWholeBoard", CellBoxes(50, 50, 3, all), 2},
      {"TheWholeBoardAtScale1", CellBoxes(50, 50, 1, all), 2},
      // Every other cell of every other row: joined only where little is
      // wasted, the gaps between the rows stay out.
      {"EveryOtherRow", CellBoxes(50, 50, 3, [](int, int r) { return r % 2 == 0; }), 25},
      {"Scattered", scattered, 300},
  };
}

class DamageShown : public ::testing::TestWithParam<DamageCase> {};

// Every pixel added is shown, none twice, and the pixels shown beyond
// those stay few.
TEST_P(DamageShown, CoversWhatChangedInFewRectanglesWithLittleWaste) {
  const auto& c = GetParam();
  Damage damage;
  for (const QRect& r : c.added) damage.Add(r);
  const std::vector<QRect> shown = damage.Rects();
  EXPECT_LE(static_cast<int>(shown.size()), c.mostRects);

  constexpr int kWidth = 1700, kHeight = 1900;
  std::vector<int> added(kWidth * kHeight, 0), covered(kWidth * kHeight, 0);
  for (const QRect& r : c.added) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) added[y * kWidth + x] = 1;
    }
  }
  for (const QRect& r : shown) {
    ASSERT_TRUE(QRect(0, 0, kWidth, kHeight).contains(r));
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) ++covered[y * kWidth + x];
    }
  }
  int64_t changed = 0, waste = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    ASSERT_LE(covered[i], 1) << "pixel " << i % kWidth << "," << i / kWidth << " shown twice";
    ASSERT_FALSE(added[i] && !covered[i])
        << "pixel " << i % kWidth << "," << i / kWidth << " changed but not shown";
    changed += added[i];
    waste += covered[i] && !added[i];
  }
  EXPECT_LE(waste, changed / 8 + Damage::kJoinWaste * static_cast<int64_t>(shown.size()));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageShown, ::testing::ValuesIn(Cases()), testing::CaseName());

TEST(Damage, ClearLeavesNothingToShow) {
  Damage damage;
  damage.Add(QRect(1, 2, 3, 4));
  damage.Add(QRect());  // empty: nothing
  EXPECT_EQ(damage.Rects(), std::vector<QRect>{QRect(1, 2, 3, 4)});
  damage.Clear();
  EXPECT_TRUE(damage.IsEmpty());
  EXPECT_TRUE(damage.Rects().empty());
}

// A drawing that goes on from the top takes out the rectangles that end
// above the rows drawn, once they are worth a request; the rest stays for
// later, and nothing is taken twice.
TEST(Damage, TakesWhatEndsAboveTheRowsDrawnOnceItIsWorthSending) {
  const QRect top(0, 0, 10, 10), middle(0, 20, 10, 10), low(50, 25, 10, 30);
  struct Case {
    int bottom;
    int64_t atLeast;
    std::vector<QRect> taken;
    std::vector<QRect> left;
  };
  const Case cases[] = {
      {0, 0, {}, {top, middle, low}},     // nothing drawn yet
      {10, 0, {top}, {middle, low}},      // the top row ends at row 9
      {9, 0, {}, {top, middle, low}},     // its last row is not drawn
      {30, 0, {top, middle}, {low}},      // two, in few rectangles
      {30, 201, {}, {top, middle, low}},  // too few pixels to send yet
      {30, 200, {top, middle}, {low}},    // just enough
      {1000, 0, {top, middle, low}, {}},  // all drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bottom " + std::to_string(c.bottom) + ", at least " + std::to_string(c.atLeast));
    Damage damage, expected, rest;
    for (const QRect& r : {low, top, middle}) damage.Add(r);
    for (const QRect& r : c.taken) expected.Add(r);
    for (const QRect& r : c.left) rest.Add(r);
    EXPECT_EQ(damage.TakeAbove(c.bottom, c.atLeast),
              c.taken.empty() ? std::vector<QRect>{} : expected.Rects());
    EXPECT_EQ(damage.Rects(), rest.Rects());
  }
}

}  // namespace
}  // namespace varnelle
