#include "render/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_names.h"

namespace varnelle {
namespace {

// Every pixel distinct, none black, so a pixel read from the wrong place or
// a pixel left unwritten shows.
Surface Pattern(int w, int h, uint32_t salt) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Set(x, y, salt ^ (0x010000u * (y + 1) + 0x000101u * (x + 1)));
  return s;
}

uint32_t Apply(RasterOp op, uint32_t d, uint32_t s) {
  switch (op) {
    case RasterOp::Copy:
      return s;
    case RasterOp::Or:
      return d | s;
    case RasterOp::Xor:
      return d ^ s;
  }
  return d;
}

const char* OpName(RasterOp op) {
  return op == RasterOp::Copy ? "Copy" : op == RasterOp::Or ? "Or" : "Xor";
}

// What a copy at the whole scale n must leave: destination offset i reads
// source offset i / n; a pixel outside either surface is neither read nor
// written.
Surface Expected(const Surface& before, const PixelRect& d, const Surface& src, const PixelRect& s,
                 int n, RasterOp op) {
  Surface out = before;
  for (int j = 0; j < d.h; ++j) {
    for (int i = 0; i < d.w; ++i) {
      int dx = d.x + i, dy = d.y + j, sx = s.x + i / n, sy = s.y + j / n;
      if (dx < 0 || dy < 0 || dx >= out.Width() || dy >= out.Height()) continue;
      if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      out.Set(dx, dy, Apply(op, before.At(dx, dy), src.At(sx, sy)));
    }
  }
  return out;
}

// Names the first differing pixel, which says more than two dumps.
::testing::AssertionResult SamePixels(const Surface& actual, const Surface& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << actual.At(x, y)
               << ", expected " << expected.At(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct CopyCase {
  std::string name;
  PixelRect d;  // source rectangle is {sx, sy, d.w / scale, d.h / scale}
  int sx;
  int sy;
  int scale;
};

// Destination 40 x 30, source 24 x 16: the cases cover the rectangles a
// drawing routine can be handed near the edges of either surface.
const CopyCase kCopyCases[] = {
    {"Inside1", {3, 4, 20, 10}, 2, 3, 1},
    {"Inside2", {5, 2, 24, 16}, 4, 1, 2},
    {"Inside3", {1, 1, 30, 27}, 6, 5, 3},
    {"WholeSource3", {0, 0, 72, 48}, 0, 0, 3},  // bigger than the destination
    {"DestLeftTop1", {-7, -3, 20, 10}, 0, 0, 1},
    {"DestLeftTop2", {-5, -3, 20, 10}, 0, 0, 2},  // odd cut: starts inside a pixel pair
    {"DestLeftTop3", {-4, -2, 30, 27}, 1, 1, 3},
    {"DestRightBottom1", {30, 25, 20, 10}, 1, 1, 1},
    {"DestRightBottom3", {29, 22, 30, 15}, 0, 0, 3},
    {"DestAllSides3", {-10, -11, 72, 48}, 0, 0, 3},
    {"DestWhollyLeft", {-20, 5, 20, 10}, 0, 0, 1},
    {"DestWhollyBelow", {5, 30, 20, 10}, 0, 0, 2},
    {"SourceLeftTop1", {10, 10, 20, 10}, -6, -4, 1},
    {"SourceLeftTop2", {10, 10, 20, 10}, -3, -2, 2},
    {"SourceRightBottom3", {2, 2, 30, 27}, 20, 10, 3},
    {"SourceWhollyOutside", {2, 2, 20, 10}, 24, 0, 1},
    {"BothOutside2", {-6, 20, 40, 20}, -5, 8, 2},
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class StretchCopyTest : public ::testing::TestWithParam<std::tuple<CopyCase, RasterOp>> {};

TEST_P(StretchCopyTest, WritesExactlyTheSampledPixelsInsideBothSurfaces) {
  const auto& [c, op] = GetParam();
  const Surface src = Pattern(24, 16, 0x00800000);
  Surface dst = Pattern(40, 30, 0x00008000);
  const PixelRect s{c.sx, c.sy, c.d.w / c.scale, c.d.h / c.scale};
  const Surface expected = Expected(dst, c.d, src, s, c.scale, op);

  StretchCopy(dst, c.d, src, s, op);

  EXPECT_TRUE(SamePixels(dst, expected));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, StretchCopyTest,
                         ::testing::Combine(::testing::ValuesIn(kCopyCases),
                                            ::testing::Values(RasterOp::Copy, RasterOp::Or,
                                                              RasterOp::Xor)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" +
                                  OpName(std::get<1>(info.param));
                         });

// The same rule over many rectangles around both surfaces' edges.
TEST(StretchCopy, RandomRectanglesNearTheEdgesMatchTheSampledPixels) {
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Surface src = Pattern(13, 9, 0x00800000);
  const Surface before = Pattern(17, 11, 0x00008000);
  for (int i = 0; i < 3000; ++i) {
    const int n = pick(1, 3);
    const PixelRect s{pick(-6, 14), pick(-5, 10), pick(1, 15), pick(1, 11)};
    const PixelRect d{pick(-20, 18), pick(-15, 12), s.w * n, s.h * n};
    const RasterOp op = static_cast<RasterOp>(pick(0, 2));
    Surface dst = before;
    StretchCopy(dst, d, src, s, op);
    ASSERT_TRUE(SamePixels(dst, Expected(before, d, src, s, n, op)))
        << "d " << d.x << "," << d.y << " " << d.w << "x" << d.h << "; s " << s.x << "," << s.y
        << " " << s.w << "x" << s.h << "; " << OpName(op);
  }
}

TEST(StretchCopy, XorTwiceRestoresAndOrOnBlackEqualsCopy) {
  const Surface src = Pattern(20, 10, 0x00400000);
  const Surface before = Pattern(64, 32, 0x00001000);
  for (int n = 1; n <= 3; ++n) {
    const PixelRect d{-3, 2, 20 * n, 10 * n}, s{0, 0, 20, 10};
    Surface dst = before;
    StretchCopy(dst, d, src, s, RasterOp::Xor);
    EXPECT_FALSE(SamePixels(dst, before)) << "scale " << n;
    StretchCopy(dst, d, src, s, RasterOp::Xor);
    EXPECT_TRUE(SamePixels(dst, before)) << "scale " << n;

    Surface ored(64, 32), copied(64, 32);
    StretchCopy(ored, d, src, s, RasterOp::Or);
    StretchCopy(copied, d, src, s, RasterOp::Copy);
    EXPECT_TRUE(SamePixels(ored, copied)) << "scale " << n;
  }
}

TEST(StretchCopy, OverlappingCopyWithinOneSurfaceReadsThePictureAsItWas) {
  const Surface before = Pattern(30, 20, 0x00200000);
  for (int n = 1; n <= 3; ++n) {
    Surface s = before;
    const PixelRect d{2, 1, 8 * n, 6 * n}, r{0, 0, 8, 6};
    StretchCopy(s, d, s, r, RasterOp::Xor);
    EXPECT_TRUE(SamePixels(s, Expected(before, d, before, r, n, RasterOp::Xor))) << "scale " << n;
  }
}

TEST(StretchCopy, EmptyOrNegativeExtentsDrawNothing) {
  const Surface src = Pattern(8, 8, 0x00400000);
  const Surface before = Pattern(16, 16, 0x00001000);
  const std::pair<PixelRect, PixelRect> cases[] = {
      {{2, 2, 0, 5}, {0, 0, 4, 4}}, {{2, 2, 5, 0}, {0, 0, 4, 4}},  {{2, 2, 4, 4}, {0, 0, 0, 4}},
      {{2, 2, 4, 4}, {0, 0, 4, 0}}, {{6, 6, -4, 4}, {0, 0, 4, 4}}, {{2, 2, 4, 4}, {4, 4, -4, -4}},
  };
  for (const auto& [d, s] : cases) {
    for (RasterOp op : {RasterOp::Copy, RasterOp::Or, RasterOp::Xor}) {
      Surface dst = before;
      StretchCopy(dst, d, src, s, op);
      EXPECT_TRUE(SamePixels(dst, before)) << d.x << "," << d.y << " " << d.w << "x" << d.h;
    }
  }
}

// Frame pieces are stretched to widths that are no multiple of 20; the
// widest (a 50-column board at scale 3) is wider than one column chunk.
TEST(StretchCopy, UnevenStretchKeepsEachSourceColumnInOneOrderedRun) {
  Surface src(20, 2);
  for (int x = 0; x < 20; ++x) src.Set(x, 0, 0x100 + x), src.Set(x, 1, 0x200 + x);
  for (int width : {7, 19, 21, 70, 1470}) {
    Surface dst(width + 4, 5, 0x00FFFFFF);
    StretchCopy(dst, {2, 1, width, 3}, src, {0, 0, 20, 2}, RasterOp::Copy);
    for (int y : {0, 4})
      for (int x = 0; x < dst.Width(); ++x) ASSERT_EQ(dst.At(x, y), 0x00FFFFFFu);
    std::vector<int> runs(20, 0);
    int last = -1;
    for (int i = 0; i < width; ++i) {
      const int column = static_cast<int>(dst.At(2 + i, 1) - 0x100);
      ASSERT_TRUE(column >= 0 && column < 20) << "width " << width << " at " << i;
      ASSERT_GE(column, last) << "width " << width << " at " << i;
      EXPECT_EQ(dst.At(2 + i, 3), 0x200u + column) << "rows sampled apart";
      ++runs[column];
      last = column;
    }
    EXPECT_EQ(dst.At(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(dst.At(2 + width, 1), 0x00FFFFFFu);
    // Nearest neighbour: every run is the ratio rounded down or up.
    for (int column = 0; column < 20; ++column) {
      if (width >= 20) {
        EXPECT_GE(runs[column], width / 20) << "width " << width;
      }
      EXPECT_LE(runs[column], (width + 19) / 20) << "width " << width;
    }
  }
}

TEST(FillBlack, BlackensOnlyThePartInsideTheSurface) {
  const Surface before = Pattern(10, 8, 0x00100000);
  const PixelRect cases[] = {{2, 3, 4, 2},  {-3, -2, 6, 5}, {7, 6, 10, 10}, {-5, -5, 30, 30},
                             {10, 0, 3, 3}, {3, 3, 0, 4},   {3, 3, 4, -1}};
  for (const PixelRect& r : cases) {
    Surface dst = before;
    FillBlack(dst, r);
    Surface expected = before;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) expected.Set(x, y, 0);
    EXPECT_TRUE(SamePixels(dst, expected)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// Memory handed out the way a window hands out the picture it shows: one
// block at a time, the old one gone when a new size is asked for.
struct ShownMemory {
  std::vector<uint32_t> block;
  int requests = 0;
  Surface::Storage Storage() {
    return [this](int w, int h) {
      ++requests;
      block.assign(static_cast<size_t>(w) * h, 0xDEADBEEF);
      return block.data();
    };
  }
};

TEST(SurfaceStorage, DrawsIntoTheGivenMemoryAndKeepsWhatItHeld) {
  ShownMemory shown;
  Surface s = Pattern(6, 4, 0x00200000);
  const Surface before = s;
  s.UseStorage(shown.Storage());
  EXPECT_EQ(s.Data(), shown.block.data());
  EXPECT_EQ(s, before);

  const Surface sprite = Pattern(3, 2, 0x00400000);
  StretchCopy(s, {1, 1, 3, 2}, sprite, {0, 0, 3, 2}, RasterOp::Copy);
  EXPECT_EQ(shown.block[1 * 6 + 1], sprite.At(0, 0));
  FillBlack(s, {0, 3, 6, 1});
  EXPECT_EQ(shown.block[3 * 6 + 5], 0u);

  s.Reset(9, 5, 0x123456);
  EXPECT_EQ(s.Data(), shown.block.data());
  EXPECT_EQ(shown.block.size(), 45u);
  EXPECT_TRUE(std::all_of(shown.block.begin(), shown.block.end(),
                          [](uint32_t p) { return p == 0x123456; }));
}

TEST(SurfaceStorage, CopiesOwnTheirPixelsAndAssigningStaysInTheShownMemory) {
  ShownMemory shown;
  Surface s(4, 3);
  s.UseStorage(shown.Storage());

  Surface copy = s;  // a snapshot, as tests and the benchmarks take them
  EXPECT_NE(copy.Data(), shown.block.data());
  copy.Set(0, 0, 0x00FF00);
  EXPECT_EQ(s.At(0, 0), 0u);

  const int requests = shown.requests;
  s = copy;  // same size: the pixels land in the same block
  EXPECT_EQ(shown.requests, requests);
  EXPECT_EQ(s.Data(), shown.block.data());
  EXPECT_EQ(shown.block[0], 0x00FF00u);

  s = Pattern(5, 2, 0x00300000);  // another size: a new block, still shown
  EXPECT_EQ(s.Data(), shown.block.data());
  EXPECT_EQ(s, Pattern(5, 2, 0x00300000));
}

// The owner may move the pixels between any two accesses (a Wayland buffer
// the compositor may read is left for another): reads and writes alike go
// where they live now, never to the old place, which may be reused.
TEST(SurfaceStorage, ReadsAndWritesFollowPixelsTheirOwnerMoved) {
  ShownMemory shown;
  Surface s = Pattern(6, 4, 0x00200000);
  s.UseStorage(shown.Storage());
  std::vector<uint32_t> moved = shown.block;
  uint32_t* where = shown.block.data();
  s.AllowMoves([&] { return where; }, {});
  where = moved.data();
  std::fill(shown.block.begin(), shown.block.end(), 0xDEADBEEF);  // reused
  EXPECT_EQ(s.Memory(), moved.data());
  EXPECT_EQ(s.At(5, 3), moved[3 * 6 + 5]);
  FillBlack(s, {0, 0, 2, 1});
  EXPECT_EQ(moved[1], 0u);
  EXPECT_EQ(shown.block[1], 0xDEADBEEF);
  s.Renew();  // no room to hand: nothing moves
  EXPECT_EQ(s.Data(), moved.data());
}

// A cell's change in one pass against its two copies, XOR then OR, on
// pixels where every bit pattern meets every other.
struct OnePassCase {
  std::string name;
  PixelRect d;
  bool withSpans;
  bool drawn;  // false: a rectangle off its surface, nothing drawn
};

void PrintTo(const OnePassCase& c, std::ostream* os) { *os << c.name; }

class OnePass : public ::testing::TestWithParam<OnePassCase> {};

TEST_P(OnePass, EqualsXorThenOrOverTheSpans) {
  const auto& c = GetParam();
  const Surface before = Pattern(12, 9, 0x00A5A5A5);
  const Surface src = Pattern(20, 8, 0x005A0F00);
  std::vector<RowSpan> spans;
  for (int j = 0; j < c.d.h; ++j) spans.push_back({j % 3, c.d.w - j % 2});
  Surface once = before;
  EXPECT_EQ(XorThenOr(once, c.d, src, 1, 2, 9, 0, c.withSpans ? spans.data() : nullptr), c.drawn);
  if (!c.drawn) {
    EXPECT_TRUE(SamePixels(once, before));
    return;
  }
  Surface twice = before;
  StretchCopy(twice, c.d, src, {1, 2, c.d.w, c.d.h}, RasterOp::Xor);
  StretchCopy(twice, c.d, src, {9, 0, c.d.w, c.d.h}, RasterOp::Or);
  for (int j = 0; j < c.d.h; ++j) {
    for (int i = 0; i < c.d.w; ++i) {
      const bool inside = !c.withSpans || (i >= spans[j].lo && i < spans[j].hi);
      if (!inside) twice.Set(c.d.x + i, c.d.y + j, before.At(c.d.x + i, c.d.y + j));
    }
  }
  EXPECT_TRUE(SamePixels(once, twice));
}

INSTANTIATE_TEST_SUITE_P(
    Surface, OnePass,
    ::testing::Values(OnePassCase{"WholeRows", {2, 1, 8, 6}, false, true},
                      OnePassCase{"SpansOnly", {2, 1, 8, 6}, true, true},
                      OnePassCase{"AtTheEdges", {4, 3, 8, 6}, true, true},
                      OnePassCase{"OffTheDestination", {6, 4, 8, 6}, false, false},
                      OnePassCase{"OffTheSource", {0, 0, 12, 7}, false, false}),
    testing::CaseName());

// Changes that wait are drawn at the next access to the pixels, whatever
// the access, in memory order; the changes of one rectangle in their order.
TEST(SurfaceWaiting, DrawsAtTheNextAccessAsIfDrawnAtOnce) {
  const Surface looks = Pattern(8, 4, 0x00C30000);
  const RowSpan spans[4] = {{0, 4}, {1, 4}, {0, 3}, {2, 4}};
  auto change = [&](int x, int y, int a, int b) {
    return Surface::Change{{x, y, 4, 4}, looks.Data() + a, looks.Data() + b, 8, spans};
  };
  // Out of memory order, and the first rectangle changed twice.
  const std::vector<Surface::Change> changes = {change(6, 3, 0, 4), change(1, 0, 4, 0),
                                                change(6, 3, 4, 2), change(0, 5, 1, 3)};
  Surface atOnce = Pattern(11, 9, 0x000F0F0F);
  for (const auto& c : changes) {
    ASSERT_TRUE(XorThenOr(atOnce, c.d, looks, static_cast<int>(c.a - looks.Data()), 0,
                          static_cast<int>(c.b - looks.Data()), 0, spans));
  }
  using Access = std::function<void(Surface&)>;
  const std::vector<std::pair<std::string, Access>> accesses = {
      {"At", [](Surface& s) { (void)s.At(0, 0); }},
      {"Data", [](Surface& s) { (void)std::as_const(s).Data(); }},
      {"Copy", [](Surface& s) { const Surface copy = s; }},
      {"Draw", [](Surface& s) { s.Draw(); }},
      {"StretchCopy",
       [&](Surface& s) {
         StretchCopy(s, {0, 0, 1, 1}, looks, {0, 0, 1, 1}, RasterOp::Or);
       }},
  };
  for (const auto& [name, access] : accesses) {
    SCOPED_TRACE(name);
    Surface waiting = Pattern(11, 9, 0x000F0F0F);
    const Surface untouched = waiting;
    for (const auto& c : changes) waiting.Wait(c);
    EXPECT_EQ(std::memcmp(waiting.Memory(), untouched.Memory(), 11 * 9 * 4), 0)
        << "nothing is drawn before an access";
    access(waiting);
    Surface expected = atOnce;
    if (name == "StretchCopy") {
      StretchCopy(expected, {0, 0, 1, 1}, looks, {0, 0, 1, 1}, RasterOp::Or);
    }
    EXPECT_TRUE(SamePixels(waiting, expected));
  }
  Surface reset = Pattern(11, 9, 0);
  reset.Wait(changes[0]);
  reset.Reset(11, 9, 0x222222);  // every pixel filled anew: what waited is dropped
  EXPECT_TRUE(SamePixels(reset, Surface(11, 9, 0x222222)));

  // Whoever shows the pixels is told, band by band from the top, which rows
  // are final: there every change has been drawn, below it none yet.
  auto bottomsTold = [&](const std::vector<Surface::Change>& drawn) {
    Surface told = Pattern(11, 9, 0x000F0F0F);
    const Surface before = told;
    Surface after = told;
    for (const auto& c : drawn) {
      EXPECT_TRUE(XorThenOr(after, c.d, looks, static_cast<int>(c.a - looks.Data()), 0,
                            static_cast<int>(c.b - looks.Data()), 0, spans));
    }
    std::vector<int> bottoms;
    told.OnRowsDrawn([&](int bottom) {
      bottoms.push_back(bottom);
      for (int y = 0; y < 9; ++y) {
        const Surface& now = y < bottom ? after : before;
        EXPECT_EQ(std::memcmp(told.Memory() + y * 11, now.Memory() + y * 11, 11 * 4), 0)
            << "row " << y << ", told up to row " << bottom;
      }
    });
    for (const auto& c : drawn) told.Wait(c);
    told.Draw();
    return bottoms;
  };
  // Rows 0-3, 3-6 and 5-8 overlap: one band.
  EXPECT_EQ(bottomsTold(changes), std::vector<int>{9});
  EXPECT_EQ(bottomsTold({change(0, 5, 1, 3), change(1, 0, 4, 0)}), (std::vector<int>{4, 9}));
}

}  // namespace
}  // namespace varnelle
