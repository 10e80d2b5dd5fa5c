/*
 * Paints boards of several sizes, scales and editions and checks, pixel by pixel, where the window
 * frame, face and counters end up. A test mostly builds a DrawnGame, whose constructor already
 * paints the picture once, then changes game fields, calls a drawing function and compares. Fields
 * set after construction show up only after another draw. Two pictures are read back: Pixels(),
 * the surface drawn to, and platform.screen, what was presented from it, so a match between them
 * shows that the drawing also reached the player. The sheet's colours encode sprite and position,
 * which is how a piece copied from the wrong place is noticed.
 */
#include "render/frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "render/cells.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "tests/render/render_fixture.h"
#include "tests/support/case_names.h"
#include "tests/support/edition_rows.h"

namespace varnelle::testing {
namespace {

// Each row is a view of the same dots, not a copy. The string is static because the views outlive
// the call. It holds 50 dots, so 50 is the widest board this can make: for a larger width substr
// would stop at 50 without an error.
std::vector<std::string_view> BlankRows(int width, int height) {
  static const std::string kDots(50, '.');
  return std::vector<std::string_view>(height, std::string_view(kDots).substr(0, width));
}

// Compares just the source position in the sheet, which is enough to tell two pieces apart; a
// difference in other fields would go unnoticed.
bool SamePiece(FramePiece a, FramePiece b) { return a.x == b.x && a.y == b.y; }

// The corner pieces follow the orientation of the board's outermost cells.
struct CornerCase {
  std::string name;
  int width;
  int height;
  // There is no field for the top left corner: the test expects kBoardTopLeft there whatever the
  // size.
  FramePiece topRight;
  FramePiece bottomLeft;
  FramePiece bottomRight;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failure message would dump the raw bytes of the case.
void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class FrameCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(FrameCorners, MatchTheOutermostCells) {
  const auto& c = GetParam();
  DrawnGame d(Edition::A, BlankRows(c.width, c.height));
  const FrameLayout l = LayoutOf(d.game.board);
  EXPECT_TRUE(SamePiece(l.boardTopLeft.piece, kBoardTopLeft));
  EXPECT_TRUE(SamePiece(l.boardTopRight.piece, c.topRight));
  EXPECT_TRUE(SamePiece(l.boardBottomLeft.piece, c.bottomLeft));
  EXPECT_TRUE(SamePiece(l.boardBottomRight.piece, c.bottomRight));
  // And they are drawn there, unstretched at scale 1.
  const int right = 10 * c.width + 10;
  // For 8x8 right is 90 and bottom is 132, so the 20x11 corner piece ends at 110 and 143, exactly
  // the size of the picture.
  const int bottom = 44 + 11 * c.height;
  EXPECT_TRUE(ShowsSprite(d, {right, 33, 20, 11}, FramePieceRect(c.topRight)));
  EXPECT_TRUE(ShowsSprite(d, {0, bottom, 20, 11}, FramePieceRect(c.bottomLeft)));
  EXPECT_TRUE(ShowsSprite(d, {right, bottom, 20, 11}, FramePieceRect(c.bottomRight)));
  // Row fillers: apex-down first cells on even rows; the last cell's
  // orientation flips with the width.
  for (int16_t row = 0; row < c.height; ++row) {
    const bool firstUp = row % 2 == 1;
    // The column and row of the last cell are added: at width 8, row 0 gives 7, odd, so it points
    // up; at width 9 it gives 8 and points down. Each further row flips it.
    const bool lastUp = (c.width - 1 + row) % 2 == 1;
    EXPECT_TRUE(
        SamePiece(LeftFiller(d.game.board, row).piece, firstUp ? kLeftFillerUp : kLeftFillerDown));
    EXPECT_TRUE(SamePiece(RightFiller(d.game.board, row).piece,
                          lastUp ? kRightFillerUp : kRightFillerDown));
    // Fillers start at y = 44, one 11-pixel piece below the top corners at 33, and continue down
    // to the bottom corners.
    EXPECT_EQ(RightFiller(d.game.board, row).dest, (PixelRect{right, 44 + 11 * row, 20, 11}));
  }
}

// The sizes cover different parities. An odd sum of column and row means apex up: 9x7 has its
// outermost cells at 8, 6 and 8 + 6 = 14, all even, so all three corners are the down pieces,
// while 10x7 has 9, 6 and 15, which gives up, down, up.
INSTANTIATE_TEST_SUITE_P(Frame, FrameCorners,
                         ::testing::Values(CornerCase{"Beginner8x8", 8, 8, kTopRightUp,
                                                      kBottomLeftUp, kBottomRightDown},
                                           CornerCase{"OddWidth9x7", 9, 7, kTopRightDown,
                                                      kBottomLeftDown, kBottomRightDown},
                                           CornerCase{"EvenWidth10x7", 10, 7, kTopRightUp,
                                                      kBottomLeftDown, kBottomRightUp}),
                         testing::CaseName());

struct SizeCase {
  std::string name;
  int width;
  int height;
  int scale;
  // Picture sizes are in pixels, width and height above in cells. The picture is scale * (10 *
  // width + 30) by scale * (11 * height + 55): 30x16 at scale 3 gives 3 * 330 = 990 and 3 * 231 =
  // 693.
  int pictureWidth;
  int pictureHeight;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, IsTheSurfaceOfEveryRow) {
  const auto& c = GetParam();
  // The expected size is the same for each edition row, so the traits must not influence it.
  for (const testing::EditionRow& row : testing::kEditionRows) {
    DrawnGame d(*row.traits, BlankRows(c.width, c.height), c.scale);
    EXPECT_EQ(d.Pixels().Width(), c.pictureWidth);
    EXPECT_EQ(d.Pixels().Height(), c.pictureHeight);
    // The frame reaches the picture's right and bottom edges.
    EXPECT_NE(d.Pixels().At(c.pictureWidth - 1, c.pictureHeight - 1), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Frame, PictureSize,
                         ::testing::Values(SizeCase{"Beginner", 8, 8, 1, 110, 143},
                                           SizeCase{"BeginnerScale2", 8, 8, 2, 220, 286},
                                           SizeCase{"ExpertScale3", 30, 16, 3, 990, 693},
                                           SizeCase{"Largest", 50, 50, 1, 530, 605}),
                         testing::CaseName());

struct FullPaintCase {
  std::string name;
  const EditionTraits* traits;
  int width;
  int height;
  int scale;
};

void PrintTo(const FullPaintCase& c, std::ostream* os) { *os << c.name; }

class FullPaint : public ::testing::TestWithParam<FullPaintCase> {};

// A full paint over a picture that holds something else everywhere (white,
// which no OR can hide) clears every pixel and, at a whole scale, shows the
// scale-1 picture with each pixel grown into a square: so no part of it is
// left uncleared or cleared after something was drawn. (The boards have an
// odd width, so that the panel's stretched pieces grow by a whole ratio too.)
// The same holds where the full paint is handed other memory, white too (a
// Wayland buffer that held an older picture).
TEST_P(FullPaint, OverwritesEveryPixelWithTheGrownScale1Picture) {
  const auto& c = GetParam();
  // The reference picture, painted once and left alone. It uses the same traits and board, so
  // scale is the one difference from d.
  const DrawnGame small(*c.traits, BlankRows(c.width, c.height), 1);
  DrawnGame d(*c.traits, BlankRows(c.width, c.height), c.scale);
  // An ASSERT inside a lambda returns from the lambda alone, so after a mismatch the test still
  // goes on to its next step.
  const auto expectGrown = [&] {
    const Surface& s = d.Pixels();
    ASSERT_EQ(s.Width(), small.Pixels().Width() * c.scale);
    ASSERT_EQ(s.Height(), small.Pixels().Height() * c.scale);
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        // Integer division maps a square of scale by scale pixels to one source pixel: at scale 3,
        // x = 6, 7 and 8 are all compared with x = 2.
        ASSERT_EQ(s.At(x, y), small.Pixels().At(x / c.scale, y / c.scale)) << x << "," << y;
      }
    }
  };
  // The constructor has already painted a correct picture. Without this white fill, a pixel that
  // the next paint skips would still hold the right colour and pass.
  d.renderer.surface.Reset(d.Pixels().Width(), d.Pixels().Height(), 0xFFFFFF);
  d.FullPaint();
  expectGrown();

  std::vector<uint32_t> kept, fresh;
  uint32_t* where = nullptr;
  // The surface now draws into memory owned by the test. The variable where follows the block in
  // use and is captured by reference, so both sets of callbacks see the same current address.
  d.renderer.surface.UseStorage([&](int w, int h) {
    kept.assign(static_cast<size_t>(w) * h, 0);
    return where = kept.data();
  });
  // The first callback reports the current block, the second hands out a different one. The second
  // fills it with white, so leftovers stand out just as in the first round.
  d.renderer.surface.AllowMoves([&] { return where; },
                                [&](int w, int h) {
                                  fresh.assign(static_cast<size_t>(w) * h, 0xFFFFFF);
                                  return where = fresh.data();
                                });
  d.FullPaint();
  // Proves that the paint really went to the new block; otherwise the comparison below could pass
  // on the old one.
  EXPECT_EQ(d.Pixels().Memory(), fresh.data());
  expectGrown();
}

// At scale 1 the size check is trivial and the cases test the overwriting alone. Widths 9 and 31
// are the odd ones that the stretched panel pieces need.
INSTANTIATE_TEST_SUITE_P(
    Frame, FullPaint,
    ::testing::Values(FullPaintCase{"A_9x6_Scale1", &kEditions[0], 9, 6, 1},
                      FullPaintCase{"A_9x6_Scale2", &kEditions[0], 9, 6, 2},
                      FullPaintCase{"A_31x16_Scale3", &kEditions[0], 31, 16, 3},
                      FullPaintCase{"B_9x6_Scale1", &kEditions[1], 9, 6, 1},
                      FullPaintCase{"B_9x6_Scale2", &kEditions[1], 9, 6, 2},
                      FullPaintCase{"B_31x16_Scale3", &kEditions[1], 31, 16, 3},
                      FullPaintCase{"Mixed_9x6_Scale2", &testing::kMixedTraits, 9, 6, 2},
                      FullPaintCase{"Mixed_31x16_Scale3", &testing::kMixedTraits, 31, 16, 3}),
    testing::CaseName());

TEST(Frame, FaceAndCounterPositionsOnTheBeginnerBoard) {
  // A default Board must give the positions of a board 8 cells wide: the face is at 5 * (8 + 1) =
  // 45, and the first mines digit at 10 * 8 - 11 = 69, the same places that are checked on the
  // drawn board below.
  EXPECT_EQ(FacePosition(Board{}), (PixelRect{45, 11, 20, 22}));
  EXPECT_EQ(MinesDigitX(Board{}), (std::array<int, 3>{69, 79, 89}));
  EXPECT_EQ(TimeDigitX(), (std::array<int, 3>{10, 20, 30}));
  for (int scale : {1, 2}) {
    DrawnGame d(Edition::A, BlankRows(8, 8), scale);
    d.game.ElapsedTime = 987;
    d.game.MinesLeft = 7;
    // The fixture painted before the two fields were set, so the counters have to be drawn again
    // for the new values to show.
    DrawCounters(d.game, d.renderer);
    const int s = scale;
    EXPECT_TRUE(ShowsSprite(d, {45 * s, 11 * s, 20 * s, 22 * s}, FaceRect(kFaceSmile)));
    // Time comes first, then mines. A short value is padded with zeros, so 7 mines read 0, 0, 7.
    const int digits[] = {9, 8, 7, 0, 0, 7};
    const int xs[] = {10, 20, 30, 69, 79, 89};
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(ShowsSprite(d, {xs[i] * s, 13 * s, 10 * s, 20 * s}, LedDigitRect(digits[i])))
          << "digit at " << xs[i] << " scale " << s;
    }
  }
}

struct DigitCase {
  int16_t value;
  // Counts places from the right, starting at 1 for the units; place 0 is expected to give 0.
  int16_t n;
  int16_t digit;
};

void PrintTo(const DigitCase& c, std::ostream* os) {
  *os << "DecimalDigit(" << c.value << ", " << c.n << ")";
}

class DecimalDigits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DecimalDigits, TakesTheNthDigitFromTheRight) {
  const auto& c = GetParam();
  EXPECT_EQ(DecimalDigit(c.value, c.n), c.digit);
}

// Beyond plain digits, the cases fix what happens to negative values. The expected results match a
// division that rounds down, followed by a remainder that keeps the sign: -12 / 10 rounds to -2,
// giving -2 for place 2, and -1 / 100 rounds to -1, giving -1 for place 3. A negative value
// therefore has no zero in its leading places here, which matters to the counters, where a
// negative digit draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Frame, DecimalDigits,
    ::testing::Values(DigitCase{987, 3, 9}, DigitCase{987, 2, 8}, DigitCase{987, 1, 7},
                      DigitCase{5, 2, 0}, DigitCase{0, 1, 0}, DigitCase{10000, 3, 0},
                      DigitCase{1000, 1, 0}, DigitCase{999, 3, 9}, DigitCase{-12, 1, -2},
                      DigitCase{-12, 2, -2}, DigitCase{-12, 3, -1}, DigitCase{-1, 3, -1},
                      DigitCase{32767, 3, 7}, DigitCase{7, 0, 0}),
    [](const auto& info) {
      const auto& c = info.param;
      // GoogleTest accepts no minus sign in a test name, so -12 with n = 1 becomes Minus12Digit1.
      // Names must also be unique, so a new case must not repeat a value and n already listed.
      return (c.value < 0 ? "Minus" + std::to_string(-c.value) : std::to_string(c.value)) +
             "Digit" + std::to_string(c.n);
    });

// The counters as drawn: digits by place, or nullopt where the place keeps
// what it showed (a negative digit draws nothing).
struct CounterCase {
  std::string name;
  int16_t time;
  int16_t mines;
  std::array<std::optional<int>, 6> digits;  // time h t u, mines h t u
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class Counters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counters, ShowTheLastThreeDigits) {
  const auto& c = GetParam();
  DrawnGame d(Edition::A, BlankRows(8, 8));
  d.game.MinesLeft = 7;
  DrawCounters(d.game, d.renderer);  // 000 and 007
  // A copy is needed: Pixels() returns a reference to the live surface, which the next
  // DrawCounters changes.
  const Surface before = d.Pixels();
  d.game.ElapsedTime = c.time;
  d.game.MinesLeft = c.mines;
  DrawCounters(d.game, d.renderer);
  const int xs[] = {10, 20, 30, 69, 79, 89};
  for (int i = 0; i < 6; ++i) {
    const PixelRect place{xs[i], 13, 10, 20};
    if (c.digits[i]) {
      EXPECT_TRUE(ShowsSprite(d, place, LedDigitRect(*c.digits[i]))) << "place " << i;
    } else {
      // The place must still show its part of the 007 drawn first, so a blanked digit fails as
      // well as a wrong one.
      EXPECT_TRUE(Differences(before, d.Pixels(), place).empty()) << "place " << i;
    }
  }
  // The screen also holds the fixture's first paint, since only the list of rectangles is cleared
  // after it, so the whole picture can be compared.
  EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
}

// Values of 1000 and more lose their upper digits: 1000 and 10000 both show 000. With -12 mines
// all three digits are negative, so none of the three places changes.
INSTANTIATE_TEST_SUITE_P(
    Frame, Counters,
    ::testing::Values(
        CounterCase{"Time999", 999, 7, {9, 9, 9, 0, 0, 7}},
        CounterCase{"Time1000", 1000, 7, {0, 0, 0, 0, 0, 7}},
        CounterCase{"TimeCap", 10000, 12, {0, 0, 0, 0, 1, 2}},
        CounterCase{"MinesZero", 5, 0, {0, 0, 5, 0, 0, 0}},
        CounterCase{"MinesBelowZero", 5, -1, {0, 0, 5, std::nullopt, std::nullopt, std::nullopt}},
        CounterCase{
            "MinesFarBelowZero", 42, -12, {0, 4, 2, std::nullopt, std::nullopt, std::nullopt}}),
    testing::CaseName());

TEST(Frame, NegativeMinesShowThePanelAfterARepaint) {
  DrawnGame d(Edition::A, BlankRows(8, 8));
  d.game.MinesLeft = -3;
  // Unlike DrawCounters alone, this paints the panel again first, so no older digits can remain
  // under the ones that are not drawn.
  RepaintWindow(d.game, d.renderer);
  // Only pixels of the panel middle and right edge (the units digit reaches
  // over it) remain where the digits would be.
  std::set<uint32_t> panel;
  // Collects colours rather than positions, so the check does not depend on how the panel pieces
  // are stretched.
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 20; ++x) {
      panel.insert(d.renderer.sheet.At(kPanelMiddle.x + x, kPanelMiddle.y + y));
      panel.insert(d.renderer.sheet.At(kPanelRightEdge.x + x, kPanelRightEdge.y + y));
    }
  }
  // The three digit places together: x from 69 to 98, y from 13 to 32.
  for (int y = 13; y < 33; ++y) {
    for (int x = 69; x < 99; ++x) {
      ASSERT_TRUE(panel.count(d.Pixels().At(x, y))) << x << "," << y;
    }
  }
}

TEST(Frame, DrawFaceCopiesTheFaceAndIgnoresUnknownStates) {
  DrawnGame d(Edition::A, BlankRows(9, 7), 2);
  const PixelRect at{100, 22, 40, 44};  // x = 5 (W + 1) scaled
  for (int16_t face = 1; face <= 5; ++face) {
    DrawFace(d.game, d.renderer, face);
    EXPECT_TRUE(ShowsSprite(d, at, FaceRect(face))) << face;
    // The face must be presented at once, and with exactly its own rectangle.
    EXPECT_EQ(d.platform.rects.back(), at);
  }
  const Surface before = d.Pixels();
  const size_t presents = d.platform.rects.size();
  // 0 and 6 lie just outside the valid faces 1 to 5. They must neither change the surface nor
  // present anything.
  DrawFace(d.game, d.renderer, 0);
  DrawFace(d.game, d.renderer, 6);
  EXPECT_TRUE(Differences(before, d.Pixels()).empty());
  EXPECT_EQ(d.platform.rects.size(), presents);
}

TEST(Frame, EditionBDrawFaceRefreshesEvenWithoutAFace) {
  DrawnGame d(Edition::B, BlankRows(8, 8));
  d.platform.checks[MenuItem::Menu_Game_AllOpen] = true;
  d.game.hooks.ShowCellMark(d.Cell(2, 2), CellMark::Flag, kOverlayNone);
  // Checks the starting point: the mark is on the surface but not yet on the screen. Without this
  // gap the last check would pass even if DrawFace presented nothing.
  EXPECT_FALSE(Differences(d.platform.screen, d.Pixels()).empty());
  DrawFace(d.game, d.renderer, 0);
  EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
}

TEST(Frame, RepaintShowsFaceByGameState) {
  const std::pair<GameState, int16_t> cases[] = {
      {GameState::Playing, kFaceSmile}, {GameState::Lost, kFaceLost}, {GameState::Won, kFaceWon}};
  for (const auto& [state, face] : cases) {
    DrawnGame d(Edition::A, BlankRows(8, 8));
    d.game.GameState = state;
    RepaintWindow(d.game, d.renderer);
    EXPECT_TRUE(ShowsSprite(d, {45, 11, 20, 22}, FaceRect(face))) << testing::NameOf(state);
  }
}

TEST(Frame, EditionBNewBoardEqualsEditionARepaintWithoutCounters) {
  for (int scale : {1, 3}) {
    // Both sheets give the sprites they share the same colours, because the colour code ignores
    // the traits. A difference between the pictures therefore comes from the painting.
    DrawnGame a(Edition::A, BlankRows(9, 6), scale);
    DrawnGame b(Edition::B, BlankRows(9, 6), scale);
    auto diffs = Differences(a.Pixels(), b.Pixels());
    const int s = scale;
    for (const auto& [x, y] : diffs) {
      // At width 9 the time digits cover x from 10 to 39 and the mines digits x from 79 to 108,
      // before scaling. Differences elsewhere mean that the two ways of painting disagree about
      // the frame, face or cells.
      const bool inCounter = y >= 13 * s && y < 33 * s &&
                             ((x >= 10 * s && x < 40 * s) || (x >= 79 * s && x < 109 * s));
      ASSERT_TRUE(inCounter) << x << "," << y << " scale " << s;
    }
    EXPECT_FALSE(diffs.empty());  // edition A has its counters
    EXPECT_TRUE(Differences(b.platform.screen, b.Pixels()).empty());
  }
}

TEST(Frame, StatusPanelRepaintTouchesOnlyTheMiddleBand) {
  DrawnGame d(Edition::A, BlankRows(8, 8), 2);
  // Copied before the window content is lost, as the reference for the band.
  const Surface painted = d.Pixels();
  WindowExposed(d.game, d.renderer);  // automatic refresh off: content lost
  RepaintStatusPanel(d.game, d.renderer);
  const Surface& s = d.Pixels();
  for (int y = 0; y < s.Height(); ++y) {
    // The band is y from 11 to 32 at scale 1, doubled here. Rows outside it must keep the
    // background left by the exposure.
    const bool band = y >= 22 && y < 66;
    for (int x = 0; x < s.Width(); ++x) {
      ASSERT_EQ(s.At(x, y), band ? painted.At(x, y) : kWindowBackground) << x << "," << y;
    }
  }
  EXPECT_TRUE(Differences(d.platform.screen, s).empty());
}

TEST(Frame, LostWindowContentStaysBlankUntilRefreshedWhenAutomaticRefreshIsOff) {
  DrawnGame d(Edition::A, BlankRows(8, 8));
  // An opened cell makes the picture differ from a new board, so a refresh that merely drew closed
  // cells would fail.
  OpenCell(d.game, d.Cell(3, 3));
  RepaintWindow(d.game, d.renderer);
  const Surface painted = d.Pixels();

  WindowExposed(d.game, d.renderer);
  Surface blank(painted.Width(), painted.Height(), kWindowBackground);
  EXPECT_EQ(d.Pixels(), blank);
  EXPECT_EQ(d.platform.screen, blank);

  ManualRefresh(d.game, d.renderer);
  EXPECT_EQ(d.Pixels(), painted);
  EXPECT_EQ(d.platform.screen, painted);

  // From here on the exposure itself has to bring the picture back, with no call to ManualRefresh.
  d.platform.checks[MenuItem::Menu_Game_AutoRef] = true;
  d.renderer.surface.Reset(painted.Width(), painted.Height());  // say the window lost it
  WindowExposed(d.game, d.renderer);
  EXPECT_EQ(d.Pixels(), painted);
}

// A part the window system hid and showed again: only that part is lost,
// clipped to the window; with automatic refresh the whole window is drawn
// again; edition B's retained picture is shown as it is.
TEST(Frame, AnExposedPartIsLostOrRepaintedAsTheOptionsSay) {
  for (Edition e : {Edition::A, Edition::B}) {
    for (bool automatic : {false, true}) {
      DrawnGame d(e, BlankRows(8, 8));
      d.platform.checks[MenuItem::Menu_Game_AutoRef] = automatic;
      const Surface painted = d.Pixels();
      // The second part reaches past the 110x143 picture, so clipping leaves x from 100 to 109 and
      // y from 130 to 142.
      const PixelRect parts[] = {{5, 6, 20, 10}, {100, 130, 50, 50}};
      PartsExposed(d.game, d.renderer, parts);
      const Surface& s = d.Pixels();
      // Of the four combinations, just edition A without automatic refresh loses content; the
      // other three must still show the painted picture in full.
      const bool loses = e == Edition::A && !automatic;
      for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
          // The second part needs no upper limits, because the loops already end at the picture's
          // edge.
          const bool inPart = (x >= 5 && x < 25 && y >= 6 && y < 16) || (x >= 100 && y >= 130);
          ASSERT_EQ(s.At(x, y), loses && inPart ? kWindowBackground : painted.At(x, y))
              << x << "," << y << (e == Edition::A ? " A" : " B") << automatic;
        }
      }
      EXPECT_TRUE(Differences(d.platform.screen, s).empty());
    }
  }
  // The repaint is a real one: a counter left standing at -1 mines goes.
  DrawnGame d(Edition::A, BlankRows(8, 8));
  d.platform.checks[MenuItem::Menu_Game_AutoRef] = true;
  d.game.MinesLeft = -1;
  DrawCounters(d.game, d.renderer);  // keeps the 007 drawn at the start
  const Surface stale = d.Pixels();
  // The part lies far from the counters, so a repaint limited to it would leave the stale 007
  // standing and the last check would fail.
  const PixelRect part{0, 0, 5, 5};
  PartsExposed(d.game, d.renderer, std::span(&part, 1));
  EXPECT_FALSE(d.Pixels() == stale);
}

TEST(Frame, ChoosingTheCheckedScaleDoesNothing) {
  for (Edition e : {Edition::A, Edition::B}) {
    DrawnGame d(e, BlankRows(8, 8), 2);
    d.game.FirstLoadDone = true;
    // Setup may have logged platform calls. The fixture clears the rectangles but not this log,
    // and the check needs both to start empty.
    d.platform.log.clear();
    const Surface before = d.Pixels();
    ChooseScale(d.game, d.renderer, 2);
    EXPECT_TRUE(d.platform.log.empty());
    EXPECT_TRUE(d.platform.rects.empty());
    EXPECT_EQ(d.Pixels(), before);
  }
}

class ScaleChange : public ::testing::TestWithParam<EditionRow> {};

// A row that keeps the game redraws it at the new size; the others start a
// new game at it. Either way the screen shows the picture.
TEST_P(ScaleChange, KeepsTheGameOrStartsANewOneAsTheRowSays) {
  const EditionTraits& t = *GetParam().traits;
  // With 8 columns and 5 rows both sides of the picture are 110 at scale 1: 10 * 8 + 30 and 11 * 5
  // + 55. At scale 3 that makes 330.
  DrawnGame d(t, {"........", "..*.....", "........", "........", ".......*"});
  d.game.FirstLoadDone = true;
  OpenCell(d.game, d.Cell(2, 2));
  // Opened and flagged cells give the two outcomes something to tell them apart: a kept game must
  // redraw both, a new one must show neither.
  CycleMark(d.game, d.Cell(2, 1));
  ChooseScale(d.game, d.renderer, 3);
  EXPECT_EQ(d.game.ViewScale, 3);
  EXPECT_TRUE(d.platform.IsChecked(MenuItem::Menu_Times_Tri));
  EXPECT_FALSE(d.platform.IsChecked(MenuItem::Menu_Times_Mono));
  EXPECT_FALSE(d.platform.IsChecked(MenuItem::Menu_Times_Di));
  EXPECT_EQ(d.Pixels().Width(), 3 * 110);
  if (t.scaleKeepsGame) {
    EXPECT_EQ(d.platform.LogStartingWith("SetOuterWidth"),
              std::vector<std::string>{"SetOuterWidth 336"});
    EXPECT_EQ(d.platform.ClientSize().height, 3 * (11 * 5 + 55));
    EXPECT_EQ(d.Pixels().Height(), 3 * 110);
    // The number is taken from the board, so the check is about drawing the stored value, not
    // about the counting rule.
    EXPECT_EQ(LookAt(d, d.Cell(2, 2)), NumberImage(d.game.board.CellValue[d.Cell(2, 2)]));
    EXPECT_EQ(LookAt(d, d.Cell(2, 1)), CellImage::Flag);
  } else {
    // A new game is recognised by its state as well as its look: nothing opened, and each cell
    // closed, including the one that had the flag.
    EXPECT_EQ(d.game.OpenedCount, 0);
    EXPECT_EQ(d.platform.caption, "Varnelle");
    for (int16_t cell = 0; cell < d.game.board.CellCount; ++cell) {
      ASSERT_EQ(LookAt(d, cell), CellImage::Closed) << cell;
    }
  }
  // Holds for both branches, so neither may leave the resized picture unpresented.
  EXPECT_EQ(d.platform.screen, d.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Rows, ScaleChange, ::testing::ValuesIn(kEditionRows), EditionRowName());

class LedCounters : public ::testing::TestWithParam<EditionRow> {};

// Every row with LED counters shows them at once, on the window or through
// its picture.
TEST_P(LedCounters, ShowTheDigitsOnScreen) {
  DrawnGame d(*GetParam().traits, BlankRows(8, 8));
  d.game.ElapsedTime = 42;
  d.game.MinesLeft = 7;
  DrawCounters(d.game, d.renderer);
  // Just the units places are read: 42 ends in 2 at x = 30, and 7 stands at x = 89.
  EXPECT_TRUE(ShowsSprite(d, {30, 13, 10, 20}, LedDigitRect(2)));
  EXPECT_TRUE(ShowsSprite(d, {89, 13, 10, 20}, LedDigitRect(7)));
  EXPECT_EQ(d.platform.screen, d.Pixels());
}

// The filter is needed because the synthetic sheet contains digit sprites only when ledCounters is
// set.
INSTANTIATE_TEST_SUITE_P(Rows, LedCounters,
                         ::testing::ValuesIn(RowsWhere(&EditionTraits::ledCounters)),
                         EditionRowName());

}  // namespace
}  // namespace varnelle::testing
