#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/sprite_sheet.h"
#include "render/surface.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMaroon = 0x800000;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kPurple = 0x800080;
constexpr uint32_t kTeal = 0x008080;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kCyan = 0x00FFFF;
constexpr uint32_t kWhite = 0xFFFFFF;

const Surface& SheetA() { return BuiltInSheet(Edition::A); }

// The triangle masks: k is the row within the half, 0 at the top.
bool InsideApexUp(int x, int k) { return x >= 9 - k && x <= 10 + k; }
bool InsideApexDown(int x, int k) { return x >= k && x <= 19 - k; }

struct Look {
  const char* name;
  CellImage image;
};

const Look kLooks[] = {
    {"Empty", CellImage::Empty},         {"Number1", NumberImage(1)},
    {"Number2", NumberImage(2)},         {"Number3", NumberImage(3)},
    {"Number4", NumberImage(4)},         {"Number5", NumberImage(5)},
    {"Number6", NumberImage(6)},         {"Number7", NumberImage(7)},
    {"Number8", NumberImage(8)},         {"Number9", NumberImage(9)},
    {"Number10", NumberImage(10)},       {"Number11", NumberImage(11)},
    {"Number12", NumberImage(12)},       {"Mine", CellImage::Mine},
    {"Closed", CellImage::Closed},       {"Flag", CellImage::Flag},
    {"Exploded", CellImage::Exploded},   {"Question", CellImage::Question},
    {"WrongFlag", CellImage::WrongFlag},
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

class CellLookTest : public ::testing::TestWithParam<Look> {};

TEST_P(CellLookTest, IsBlackExactlyOutsideItsTriangleInBothOrientations) {
  const Surface& sheet = SheetA();
  const int x0 = static_cast<int>(GetParam().image);
  for (int k = 0; k < 10; ++k) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(sheet.At(x0 + x, k) != kBlack, InsideApexUp(x, k))
          << "apex up, x " << x << ", row " << k;
      EXPECT_EQ(sheet.At(x0 + x, 10 + k) != kBlack, InsideApexDown(x, k))
          << "apex down, x " << x << ", row " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLooks, CellLookTest, ::testing::ValuesIn(kLooks), testing::CaseName());

TEST(CellLooks, SpriteRectanglesFollowTheOrientation) {
  EXPECT_EQ(CellSpriteRect(CellImage::Closed, 1), (PixelRect{280, 0, 20, 10}));
  EXPECT_EQ(CellSpriteRect(NumberImage(7), 0), (PixelRect{140, 10, 20, 10}));
}

// Opened cells: silver with a grey one-pixel outline.
TEST(CellLooks, EmptyIsSilverInsideAGreyOutline) {
  const Surface& sheet = SheetA();
  for (int k = 0; k < 10; ++k) {
    for (int x = 0; x < 20; ++x) {
      if (InsideApexUp(x, k)) {
        const bool edge = k == 9 || x == 9 - k || x == 10 + k;
        EXPECT_EQ(sheet.At(x, k), edge ? kGrey : kSilver) << "apex up " << x << "," << k;
      }
      if (InsideApexDown(x, k)) {
        const bool edge = k == 0 || x == k || x == 19 - k;
        EXPECT_EQ(sheet.At(x, 10 + k), edge ? kGrey : kSilver) << "apex down " << x << "," << k;
      }
    }
  }
}

// Closed cells: a grey face, darker than the silver of opened ones, with a
// white line on the edges lit from the upper left (apex up: the left edge;
// apex down: the base and the left edge). Every edge two triangles share
// carries exactly one white line, so closed cells stay apart.
TEST(CellLooks, ClosedIsAGreyFaceWithItsLitEdgesWhite) {
  const Surface& sheet = SheetA();
  const int x0 = static_cast<int>(CellImage::Closed);
  for (int k = 0; k < 10; ++k) {
    for (int x = 0; x < 20; ++x) {
      if (InsideApexUp(x, k)) {
        EXPECT_EQ(sheet.At(x0 + x, k), x == 9 - k ? kWhite : kGrey) << "apex up " << x << "," << k;
      }
      if (InsideApexDown(x, k)) {
        EXPECT_EQ(sheet.At(x0 + x, 10 + k), k == 0 || x == k ? kWhite : kGrey)
            << "apex down " << x << "," << k;
      }
    }
  }
}

// The pixels in which two looks differ, one orientation.
int PixelsApart(CellImage a, CellImage b, int orientation) {
  const Surface& sheet = SheetA();
  const PixelRect ra = CellSpriteRect(a, orientation), rb = CellSpriteRect(b, orientation);
  int n = 0;
  for (int y = 0; y < ra.h; ++y)
    for (int x = 0; x < ra.w; ++x)
      n += sheet.At(ra.x + x, ra.y + y) != sheet.At(rb.x + x, rb.y + y);
  return n;
}

// Looks a player must tell apart at a glance differ in most of the 110
// pixels of the triangle, not only along an edge.
TEST(CellLooks, ClosedAndOpenedAndWrongFlagAndMineAreFarApart) {
  for (int o = 0; o < 2; ++o) {
    SCOPED_TRACE(o == 1 ? "apex up" : "apex down");
    EXPECT_GE(PixelsApart(CellImage::Closed, CellImage::Empty, o), 75);
    EXPECT_GE(PixelsApart(CellImage::WrongFlag, CellImage::Mine, o), 50);
  }
}

struct NumberColour {
  int value;
  uint32_t main;
  uint32_t shade;   // kBlack where the number has no shading
  uint32_t stroke;  // the dark side of the strokes, which carries the contrast
};

const NumberColour kNumberColours[] = {
    {1, kRed, kMaroon, kMaroon},   {2, kMagenta, kPurple, kPurple}, {3, kLime, kGreen, kNavy},
    {4, kCyan, kTeal, kNavy},      {5, kBlue, kBlack, kNavy},       {6, kMagenta, kBlack, kPurple},
    {7, kPurple, kBlack, kPurple}, {8, kRed, kBlack, kMaroon},      {9, kBlue, kBlack, kNavy},
    {10, kNavy, kBlack, kNavy},    {11, kMaroon, kBlack, kMaroon},  {12, kPurple, kBlack, kPurple},
};

// Contrast ratio of two colours as the web's accessibility guidelines
// define it: relative luminances of the linear sRGB channels, (L1 + 0.05) /
// (L2 + 0.05) with the lighter one on top.
double Luminance(uint32_t rgb) {
  auto channel = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A number is the Empty look with the digits drawn in its colours inside
// x 7 to 13 of rows 2 to 8 (apex up) or 1 to 7 (apex down), so every value
// reads the same way wherever it lies. Whatever its main colour, each number
// has a stroke at least 3:1 against the silver fill, for players who see
// little contrast; the table of what each colour reaches is printed.
TEST(CellLooks, NumbersAreEmptyWithTheirColouredGlyphInTheGlyphBox) {
  const Surface& sheet = SheetA();
  std::printf("number  main  shade stroke  (contrast against the silver fill)\n");
  for (const NumberColour& n : kNumberColours) {
    const int x0 = 20 * n.value;
    for (int half = 0; half < 2; ++half) {
      const int top = half == 0 ? 2 : 11;  // sheet rows of the box
      int mainPixels = 0, shadePixels = 0, strokePixels = 0;
      for (int y = 10 * half; y < 10 * half + 10; ++y) {
        for (int x = 0; x < 20; ++x) {
          const uint32_t v = sheet.At(x0 + x, y), empty = sheet.At(x, y);
          const bool inBox = x >= 7 && x <= 13 && y >= top && y < top + 7;
          if (!inBox) {
            EXPECT_EQ(v, empty) << "number " << n.value << " outside its box at " << x << "," << y;
          } else if (v != empty) {
            EXPECT_TRUE(v == n.main || v == n.stroke || (n.shade != kBlack && v == n.shade))
                << "number " << n.value << " has colour " << std::hex << v << " at " << std::dec
                << x << "," << y;
            mainPixels += v == n.main;
            shadePixels += n.shade != kBlack && v == n.shade;
            strokePixels += v == n.stroke;
          }
        }
      }
      const char* where = half == 0 ? " apex up" : " apex down";
      EXPECT_GE(mainPixels, 5) << "number " << n.value << where;
      if (n.shade != kBlack) {
        EXPECT_GE(shadePixels, 5) << "number " << n.value << where;
      }
      EXPECT_GE(strokePixels, 5) << "number " << n.value << where;
    }
    const double stroke = Contrast(n.stroke, kSilver);
    char shade[16] = "     -";
    if (n.shade != kBlack) std::snprintf(shade, sizeof shade, "%6.2f", Contrast(n.shade, kSilver));
    std::printf("%6d %5.2f %s %6.2f\n", n.value, Contrast(n.main, kSilver), shade, stroke);
    EXPECT_GE(stroke, 3.0) << "number " << n.value;
  }
}

// Where a number's glyph lies (pixels that differ from Empty), one half.
std::vector<bool> GlyphShape(int value, int half) {
  const Surface& sheet = SheetA();
  std::vector<bool> shape;
  for (int y = 10 * half; y < 10 * half + 10; ++y)
    for (int x = 0; x < 20; ++x) shape.push_back(sheet.At(20 * value + x, y) != sheet.At(x, y));
  return shape;
}

int ShapesApart(int a, int b, int half) {
  const std::vector<bool> sa = GlyphShape(a, half), sb = GlyphShape(b, half);
  int differing = 0;
  for (size_t i = 0; i < sa.size(); ++i) differing += sa[i] != sb[i];
  return differing;
}

// Players who cannot tell the colours apart read the shape: any two numbers
// differ in several pixels of their glyph, not only in colour; the pairs
// that look alike at a glance (closed loops, the same colour for red-green
// colour-blind eyes, the two-digit ones) in many.
TEST(CellLooks, AnyTwoNumbersDifferInShape) {
  for (int half = 0; half < 2; ++half) {
    for (int a = 1; a <= 12; ++a) {
      for (int b = a + 1; b <= 12; ++b) {
        EXPECT_GE(ShapesApart(a, b, half), 6)
            << a << " and " << b << (half == 0 ? " apex up" : " apex down");
      }
    }
    for (auto [a, b] : {std::pair{3, 8}, {6, 8}, {8, 9}, {10, 12}}) {
      EXPECT_GE(ShapesApart(a, b, half), 10)
          << a << " and " << b << (half == 0 ? " apex up" : " apex down");
    }
  }
}

// 10, 11 and 12 read as two digits: an empty column of the glyph box parts
// the "1" from the second digit.
TEST(CellLooks, TwoDigitNumbersHaveAGapBetweenTheirDigits) {
  for (int value = 10; value <= 12; ++value) {
    for (int half = 0; half < 2; ++half) {
      const std::vector<bool> shape = GlyphShape(value, half);
      auto columnUsed = [&](int x) {
        for (int k = 0; k < 10; ++k)
          if (shape[k * 20 + x]) return true;
        return false;
      };
      bool parted = false;
      for (int gap = 8; gap <= 12; ++gap) {
        bool left = false, right = false;
        for (int x = 7; x < gap; ++x) left |= columnUsed(x);
        for (int x = gap + 1; x <= 13; ++x) right |= columnUsed(x);
        parted |= left && right && !columnUsed(gap);
      }
      EXPECT_TRUE(parted) << value << (half == 0 ? " apex up" : " apex down");
    }
  }
}

TEST(CellLooks, LooksCarryTheirDistinguishingColours) {
  const Surface& sheet = SheetA();
  auto count = [&](CellImage image, int orientation, uint32_t colour) {
    const PixelRect r = CellSpriteRect(image, orientation);
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += sheet.At(x, y) == colour;
    return n;
  };
  for (int o = 0; o < 2; ++o) {
    SCOPED_TRACE(o == 1 ? "apex up" : "apex down");
    EXPECT_GE(count(CellImage::Mine, o, kRed), 5);          // the streak
    EXPECT_GE(count(CellImage::Mine, o, kWhite), 1);        // the glint
    EXPECT_GE(count(CellImage::Exploded, o, kRed), 35);     // the red field
    EXPECT_GE(count(CellImage::WrongFlag, o, kMaroon), 8);  // the cross
    EXPECT_GE(count(CellImage::Flag, o, kYellow), 4);
    EXPECT_GE(count(CellImage::Flag, o, kRed), 1);
    EXPECT_GE(count(CellImage::Question, o, kBlue), 5);
    EXPECT_GE(count(CellImage::Question, o, kCyan), 1);
  }
}

// Fillers beside the outermost triangles: black exactly where a triangle
// lies, so that OR on black composes them with the cells.
struct FillerCase {
  const char* name;
  FramePiece piece;
  bool (*painted)(int x, int k);
};

const FillerCase kFillers[] = {
    {"LeftOfApexDown", kLeftFillerDown, [](int x, int k) { return x <= 9 + k; }},
    {"LeftOfApexUp", kLeftFillerUp, [](int x, int k) { return x <= 19 - k; }},
    {"RightOfApexDown", kRightFillerDown, [](int x, int k) { return x >= 10 - k; }},
    {"RightOfApexUp", kRightFillerUp, [](int x, int k) { return x >= k; }},
};

void PrintTo(const FillerCase& c, std::ostream* os) { *os << c.name; }

class FillerTest : public ::testing::TestWithParam<FillerCase> {};

TEST_P(FillerTest, IsBlackExactlyWhereTheTriangleLies) {
  const Surface& sheet = SheetA();
  const FillerCase& c = GetParam();
  for (int k = 0; k < 11; ++k)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(sheet.At(c.piece.x + x, c.piece.y + k) != kBlack, c.painted(x, k))
          << "x " << x << ", row " << k;
}

INSTANTIATE_TEST_SUITE_P(FourFillers, FillerTest, ::testing::ValuesIn(kFillers),
                         testing::CaseName());

// Every other frame piece is copied or ORed as a whole: no black at all.
TEST(FramePieces, OtherPiecesHaveNoBlack) {
  const Surface& sheet = SheetA();
  const FramePiece pieces[] = {kBottomLeftDown, kBottomRightDown, kBottomLeftUp,  kBottomRightUp,
                               kBoardTopEdge,   kBoardBottomEdge, kTopRightUp,    kTopRightDown,
                               kBoardTopLeft,   kUnusedPiece,     kPanelMiddle,   kPanelLeftEdge,
                               kPanelTopLeft,   kPanelTopEdge,    kPanelTopRight, kPanelRightEdge};
  for (const FramePiece& p : pieces)
    for (int y = p.y; y < p.y + 11; ++y)
      for (int x = p.x; x < p.x + 20; ++x)
        EXPECT_NE(sheet.At(x, y), kBlack)
            << "piece (" << p.x << ", " << p.y << ") at " << x << "," << y;
}

// Pieces stretched along one direction must not change along it, or the
// stretch would smear their lines.
TEST(FramePieces, StretchedPiecesAreUniformAlongTheStretch) {
  const Surface& sheet = SheetA();
  for (FramePiece p : {kBoardTopEdge, kBoardBottomEdge, kPanelTopEdge, kPanelMiddle})
    for (int y = p.y; y < p.y + 11; ++y)
      for (int x = p.x + 1; x < p.x + 20; ++x)
        EXPECT_EQ(sheet.At(x, y), sheet.At(p.x, y))
            << "piece (" << p.x << ", " << p.y << ") row " << y - p.y;
  for (FramePiece p : {kPanelLeftEdge, kPanelMiddle, kPanelRightEdge})
    for (int y = p.y + 1; y < p.y + 11; ++y)
      for (int x = p.x; x < p.x + 20; ++x)
        EXPECT_EQ(sheet.At(x, y), sheet.At(x, p.y))
            << "piece (" << p.x << ", " << p.y << ") column " << x - p.x;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(sheet.At(520 + x, y), kSilver);
}

// The bevel lines at their window rows and columns: the pieces of the left
// column lie at window x 0, those of the right column end at the window's
// right edge; the panel occupies window rows 0 to 32, the board frame's top
// rows 33 to 43.
TEST(FramePieces, BevelLinesLieAtTheirWindowRowsAndColumns) {
  const Surface& sheet = SheetA();
  auto row = [&](FramePiece p, int k, int x0, int x1) {  // colours along piece row k
    std::set<uint32_t> colours;
    for (int x = x0; x <= x1; ++x) colours.insert(sheet.At(p.x + x, p.y + k));
    return colours;
  };
  auto col = [&](FramePiece p, int x, int k0, int k1) {
    std::set<uint32_t> colours;
    for (int k = k0; k <= k1; ++k) colours.insert(sheet.At(p.x + x, p.y + k));
    return colours;
  };
  const std::set<uint32_t> white{kWhite}, grey{kGrey};
  // Raised window border: white top and left, grey right and bottom.
  for (int k : {0, 1}) EXPECT_EQ(row(kPanelTopEdge, k, 0, 19), white);
  for (int x : {0, 1}) {
    EXPECT_EQ(col(kPanelLeftEdge, x, 0, 10), white);
    EXPECT_EQ(col(kLeftFillerDown, x, 0, 10), white);
    EXPECT_EQ(col(kBoardTopLeft, x, 0, 10), white);
  }
  for (int x : {18, 19}) {
    EXPECT_EQ(col(kPanelRightEdge, x, 0, 10), grey);
    EXPECT_EQ(col(kRightFillerUp, x, 0, 10), grey);
  }
  for (int k : {9, 10}) EXPECT_EQ(row(kBoardBottomEdge, k, 0, 19), grey);
  // Sunken area around counters and face: grey at window rows 8-9 and
  // columns 8-9, white at rows 36-37 and on the right.
  for (int k : {8, 9}) EXPECT_EQ(row(kPanelTopEdge, k, 0, 19), grey);
  for (int x : {8, 9}) EXPECT_EQ(col(kPanelLeftEdge, x, 0, 10), grey);
  for (int x : {10, 11}) EXPECT_EQ(col(kPanelRightEdge, x, 0, 10), white);
  for (int k : {36 - 33, 37 - 33}) EXPECT_EQ(row(kBoardTopEdge, k, 0, 19), white);
  EXPECT_EQ(row(kPanelMiddle, 5, 0, 19), std::set<uint32_t>{kSilver});
  // Sunken well around the board: grey above and left, white below and right.
  for (int k : {9, 10}) EXPECT_EQ(row(kBoardTopEdge, k, 0, 19), grey);
  for (int x : {8, 9}) {
    EXPECT_EQ(col(kLeftFillerDown, x, 0, 10), grey);
    EXPECT_EQ(col(kLeftFillerUp, x, 0, 10), grey);
  }
  for (int x : {10, 11}) {
    EXPECT_EQ(col(kRightFillerDown, x, 0, 10), white);
    EXPECT_EQ(col(kRightFillerUp, x, 0, 10), white);
  }
  for (int k : {0, 1}) EXPECT_EQ(row(kBoardBottomEdge, k, 0, 19), white);
}

TEST(Faces, AreFiveButtonsWithSilverTopAndBottomRowsAndAYellowFace) {
  const Surface& sheet = SheetA();
  std::vector<std::vector<uint32_t>> seen;
  for (int s = 1; s <= 5; ++s) {
    const PixelRect r = FaceRect(s);
    EXPECT_EQ(r, (PixelRect{560 + 20 * s, 0, 20, 22}));
    int yellow = 0;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 20; ++x) {
        const uint32_t v = sheet.At(r.x + x, y);
        if (y == 0 || y == 21) {
          EXPECT_EQ(v, kSilver) << "face " << s << " x " << x;
        }
        yellow += v == kYellow;
        pixels.push_back(v);
      }
    }
    EXPECT_GE(yellow, 70) << "face " << s;
    for (const auto& other : seen) EXPECT_NE(pixels, other) << "face " << s << " repeats";
    seen.push_back(pixels);
    // Raised buttons show white at the upper left; the pressed one none.
    bool anyWhite = false;
    for (int i = 0; i < 20 * 22; ++i) anyWhite |= pixels[i] == kWhite;
    EXPECT_EQ(anyWhite, s != 5) << "face " << s;
  }
}

// LED digits: lit segments red, everything else black.
TEST(LedDigits, ShowTheSegmentsOfEachDigitAndTheColon) {
  const Surface& sheet = SheetA();
  // Segments a (top), b (upper right), c (lower right), d (bottom),
  // e (lower left), f (upper left), g (middle).
  const char* const kLit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  auto inSegment = [](char seg, int x, int y) {
    switch (seg) {
      case 'a':
        return y <= 1 && x >= 2 && x <= 7;
      case 'g':
        return (y == 9 || y == 10) && x >= 2 && x <= 7;
      case 'd':
        return y >= 18 && x >= 2 && x <= 7;
      case 'f':
        return (x == 1 || x == 2) && y >= 2 && y <= 8;
      case 'b':
        return (x == 7 || x == 8) && y >= 2 && y <= 8;
      case 'e':
        return (x == 1 || x == 2) && y >= 11 && y <= 17;
      case 'c':
        return (x == 7 || x == 8) && y >= 11 && y <= 17;
    }
    return false;
  };
  for (int d = 0; d <= 10; ++d) {
    const PixelRect r = LedDigitRect(d);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 10; ++x) {
        bool lit = false;
        if (d == 10) {
          lit = x >= 5 && x <= 8 && ((y >= 3 && y <= 6) || (y >= 12 && y <= 15));
        } else {
          for (const char* s = kLit[d]; *s; ++s) lit |= inSegment(*s, x, y);
        }
        EXPECT_EQ(sheet.At(r.x + x, r.y + y), lit ? kRed : kBlack)
            << "digit " << d << " at " << x << "," << y;
      }
    }
  }
}

TEST(Sheets, EditionsShareTheUpperRowsAndOnlyAHasTheDigits) {
  const Surface& a = BuiltInSheet(Edition::A);
  const Surface& b = BuiltInSheet(Edition::B);
  ASSERT_EQ(a.Width(), kSheetWidth);
  ASSERT_EQ(a.Height(), kSheetHeightWithLed);
  ASSERT_EQ(b.Width(), kSheetWidth);
  ASSERT_EQ(b.Height(), kSheetHeightWithoutLed);
  for (int y = 0; y < kSheetHeightWithoutLed; ++y)
    for (int x = 0; x < kSheetWidth; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
}

TEST(Sheets, AreaThatNothingReadsIsWhite) {
  const Surface& a = SheetA();
  for (int y : {20, 21})
    for (int x = 0; x < 380; ++x) EXPECT_EQ(a.At(x, y), kWhite) << x << "," << y;
  for (int y = 22; y < 42; ++y)
    for (int x = 110; x < 680; ++x) EXPECT_EQ(a.At(x, y), kWhite) << x << "," << y;
  for (int y = 11; y < 22; ++y)
    for (int x = 500; x < 520; ++x) EXPECT_EQ(a.At(x, y), kWhite) << x << "," << y;
}

// OR/XOR drawing needs pure colours: each pixel one of the 16, black zero.
TEST(Sheets, UseOnlyThePaletteColours) {
  const std::set<uint32_t> palette{kBlack, kMaroon,  kGreen,  0x808000, kNavy, kPurple,
                                   kTeal,  kGrey,    kSilver, kRed,     kLime, kYellow,
                                   kBlue,  kMagenta, kCyan,   kWhite};
  const Surface& a = SheetA();
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      ASSERT_TRUE(palette.count(a.At(x, y)))
          << std::hex << a.At(x, y) << " at " << std::dec << x << "," << y;
}

// Neighbouring triangles share no pixel: ORing looks onto black shows each
// unchanged, and XORing one look again blackens exactly its own triangle.
TEST(Sheets, CellsComposeByOrAndComeApartByXorAtEveryScale) {
  const Surface& sheet = SheetA();
  const CellImage grid[2][3] = {{NumberImage(7), CellImage::Closed, CellImage::Flag},
                                {CellImage::Exploded, NumberImage(12), CellImage::Question}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("scale " + std::to_string(n));
    Surface board(70 * n, 40 * n);
    auto box = [&](int c, int r) {
      const int o = (c + r) % 2;
      return PixelRect{(5 + 10 * c) * n, (5 + 11 * r + o) * n, 20 * n, 10 * n};
    };
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c)
        StretchCopy(board, box(c, r), sheet, CellSpriteRect(grid[r][c], (c + r) % 2), RasterOp::Or);
    const Surface composed = board;
    // Every pixel of a cell's triangle shows that cell's sprite.
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        const int o = (c + r) % 2;
        const PixelRect d = box(c, r), s = CellSpriteRect(grid[r][c], o);
        for (int y = 0; y < d.h; ++y) {
          for (int x = 0; x < d.w; ++x) {
            const int k = y / n, sx = x / n;
            if (o == 1 ? !InsideApexUp(sx, k) : !InsideApexDown(sx, k)) continue;
            ASSERT_EQ(board.At(d.x + x, d.y + y), sheet.At(s.x + sx, s.y + k))
                << "cell " << c << "," << r << " at " << x << "," << y;
          }
        }
      }
    }
    // XOR the apex-down 7 away: its triangle turns black, nothing else moves.
    StretchCopy(board, box(0, 0), sheet, CellSpriteRect(NumberImage(7), 0), RasterOp::Xor);
    const PixelRect d = box(0, 0);
    for (int y = 0; y < board.Height(); ++y) {
      for (int x = 0; x < board.Width(); ++x) {
        const int lx = x - d.x, ly = y - d.y;
        const bool mine =
            lx >= 0 && ly >= 0 && lx < d.w && ly < d.h && InsideApexDown(lx / n, ly / n);
        ASSERT_EQ(board.At(x, y), mine ? kBlack : composed.At(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(Icon, IsOpaqueOrFullyTransparentWithTransparentCorners) {
  const Icon& icon = ProgramIcon();
  auto at = [&](int x, int y) { return icon.pixels[y * Icon::kSize + x]; };
  const int last = Icon::kSize - 1;
  for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
    EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
  int opaque = 0, white = 0, black = 0;
  for (uint32_t v : icon.pixels) {
    ASSERT_TRUE(v >> 24 == 0 || v >> 24 == 0xFF) << std::hex << v;
    if (v >> 24 == 0) {
      ASSERT_EQ(v, 0u) << "transparent pixels carry no colour";
    }
    opaque += v >> 24 == 0xFF;
    white += v == 0xFFFFFFFF;
    black += v == 0xFF000000;
  }
  EXPECT_GT(opaque, 300);
  EXPECT_GT(white, black);  // a white rice ball with a black outline and band
  EXPECT_GT(black, 100);
  EXPECT_EQ(at(16, 12), 0xFFFFFFFFu);  // white rice in the upper middle
  EXPECT_EQ(at(16, 25), 0xFF000000u);  // the band across the lower middle
}

}  // namespace
}  // namespace varnelle
