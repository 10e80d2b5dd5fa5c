/*
 * Checks FitOnScreen with a table of cases, each giving an available area, a window and the
 * position expected back, run one by one through a single parameterized test.
 */
#include "desktop/window_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace varnelle {

// Sits outside the unnamed namespace so that GoogleTest's argument-dependent lookup finds it and a
// failed comparison prints coordinates.
void PrintTo(const Position& p, std::ostream* os) { *os << p.x << "," << p.y; }

namespace {

struct FitCase {
  const char* name;
  PixelRect available;
  PixelRect window;
  Position expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitOnScreenTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitOnScreenTest, MovesJustEnoughToFit) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitOnScreen(c.available, c.window), c.expected);
}

const PixelRect kScreen{0, 0, 1600, 1200};
// Rectangles are x, y, width, height, so the bottom edge is still 32 + 1168 = 1200 and only the
// top limit moves.
const PixelRect kBelowAPanel{0, 32, 1600, 1168};  // a panel across the top

// A far edge that overhangs gives available start + available size - window size: the second
// screen expects x = 1600 + 1280 - 300 = 2580. A window 2000 wide would get -400 that way, so the
// near edge wins and 0 is expected.
INSTANTIATE_TEST_SUITE_P(
    Table, FitOnScreenTest,
    ::testing::Values(
        FitCase{"InsideIsKeptExactly", kScreen, {300, 200, 400, 300}, {300, 200}},
        FitCase{
            "TouchingTheRightAndBottomEdgesIsKept", kScreen, {1200, 900, 400, 300}, {1200, 900}},
        FitCase{"PastTheRightEdge", kScreen, {1400, 100, 400, 300}, {1200, 100}},
        FitCase{"PastTheBottomEdge", kScreen, {100, 1000, 400, 300}, {100, 900}},
        FitCase{"PastTheLeftAndTopEdges", kScreen, {-50, -20, 400, 300}, {0, 0}},
        FitCase{
            "BigBoardCentredForTheFirstSizeThenGrown", kScreen, {745, 540, 1070, 1170}, {530, 30}},
        FitCase{"WiderThanTheScreenStartsAtTheLeft", kScreen, {300, 100, 2000, 300}, {0, 100}},
        FitCase{"TallerThanTheScreenStartsAtTheTop", kScreen, {300, 500, 400, 1300}, {300, 0}},
        FitCase{"ExactlyTheScreensSize", kScreen, {10, 10, 1600, 1200}, {0, 0}},
        FitCase{"UnderAPanel", kBelowAPanel, {100, 10, 400, 300}, {100, 32}},
        FitCase{
            "SecondScreenToTheRight", {1600, 0, 1280, 1024}, {2700, 900, 300, 200}, {2580, 824}},
        FitCase{"NoScreenAreaKeepsThePosition", PixelRect{}, {-5, -5, 100, 100}, {-5, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelle
