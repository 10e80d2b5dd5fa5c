#include "render/surface.h"

#include <algorithm>
#include <cstring>

namespace varnelle {

Surface::Surface(int width, int height, uint32_t fill) { Reset(width, height, fill); }

void Surface::Reset(int width, int height, uint32_t fill) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

namespace {

// Nearest-neighbour sampling by pixel centres: destination offset i of a
// span of dn pixels reads source offset floor((i + 0.5) * sn / dn). For a
// whole scale n (dn = n * sn) this is exactly i / n.
inline int64_t SampleOf(int64_t i, int64_t sn, int64_t dn) { return (2 * i + 1) * sn / (2 * dn); }

// The destination offsets [lo, hi) of one axis that land inside the
// destination surface and read from inside the source surface.
struct Span {
  int64_t lo;
  int64_t hi;
  bool Empty() const { return lo >= hi; }
};

Span ClipAxis(int64_t dPos, int64_t dn, int64_t dLimit, int64_t sPos, int64_t sn, int64_t sLimit) {
  Span span{std::max<int64_t>(0, -dPos), std::min<int64_t>(dn, dLimit - dPos)};
  if (span.Empty()) return span;
  // The sampled source offset never decreases along the span, so the offsets
  // reading inside the source are one run: find its ends by bisection.
  auto firstAtLeast = [&](int64_t lo, int64_t hi, auto pred) {  // first i in [lo, hi) with pred
    while (lo < hi) {
      int64_t mid = lo + (hi - lo) / 2;
      if (pred(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  span.lo =
      firstAtLeast(span.lo, span.hi, [&](int64_t i) { return sPos + SampleOf(i, sn, dn) >= 0; });
  span.hi = firstAtLeast(span.lo, span.hi,
                         [&](int64_t i) { return sPos + SampleOf(i, sn, dn) >= sLimit; });
  return span;
}

template <RasterOp Op>
inline uint32_t Combine(uint32_t d, uint32_t s) {
  if constexpr (Op == RasterOp::Copy) {
    return s;
  } else if constexpr (Op == RasterOp::Or) {
    return d | s;
  } else {
    return d ^ s;
  }
}

// One row at scale 1.
template <RasterOp Op>
inline void RowSame(uint32_t* d, const uint32_t* s, int64_t count) {
  if constexpr (Op == RasterOp::Copy) {
    std::memmove(d, s, static_cast<size_t>(count) * sizeof(uint32_t));
  } else {
    for (int64_t i = 0; i < count; ++i) d[i] = Combine<Op>(d[i], s[i]);
  }
}

// One row at a whole scale N: d is the first destination pixel written, s
// the source pixel it reads, phase its place within its group of N.
template <RasterOp Op, int N>
inline void RowWhole(uint32_t* d, const uint32_t* s, int64_t phase, int64_t count) {
  int64_t i = 0;
  if (phase != 0) {
    const int64_t head = std::min<int64_t>(N - phase, count);
    for (; i < head; ++i) d[i] = Combine<Op>(d[i], *s);
    ++s;
  }
  const int64_t groups = (count - i) / N;
  uint32_t* dg = d + i;
  for (int64_t g = 0; g < groups; ++g) {
    const uint32_t v = s[g];
    for (int k = 0; k < N; ++k) dg[N * g + k] = Combine<Op>(dg[N * g + k], v);
  }
  i += groups * N;
  s += groups;
  for (; i < count; ++i) d[i] = Combine<Op>(d[i], *s);
}

// One row through a precomputed map of source columns.
template <RasterOp Op>
inline void RowMapped(uint32_t* d, const uint32_t* s, const int32_t* map, int64_t count) {
  for (int64_t i = 0; i < count; ++i) d[i] = Combine<Op>(d[i], s[map[i]]);
}

// Columns are mapped in chunks of this many so that the map lives on the
// stack; wider copies visit their rows once per chunk.
constexpr int64_t kMapChunk = 1024;

template <RasterOp Op>
void Stretch(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s, Span cols,
             Span rows) {
  const int64_t count = cols.hi - cols.lo;
  const int64_t dx = d.x + cols.lo;                      // first destination column written
  const int64_t sx = s.x + SampleOf(cols.lo, s.w, d.w);  // the source column it reads
  auto dRow = [&](int64_t j) { return dst.Data() + (d.y + j) * dst.Width(); };
  auto sRow = [&](int64_t j) { return src.Data() + (s.y + SampleOf(j, s.h, d.h)) * src.Width(); };

  if (s.w == d.w) {
    for (int64_t j = rows.lo; j < rows.hi; ++j) RowSame<Op>(dRow(j) + dx, sRow(j) + sx, count);
    return;
  }
  if (d.w == 2 * int64_t{s.w}) {
    for (int64_t j = rows.lo; j < rows.hi; ++j)
      RowWhole<Op, 2>(dRow(j) + dx, sRow(j) + sx, cols.lo % 2, count);
    return;
  }
  if (d.w == 3 * int64_t{s.w}) {
    for (int64_t j = rows.lo; j < rows.hi; ++j)
      RowWhole<Op, 3>(dRow(j) + dx, sRow(j) + sx, cols.lo % 3, count);
    return;
  }
  // Any other ratio: source columns precomputed per chunk of destination
  // columns.
  int32_t map[kMapChunk];
  for (int64_t c0 = cols.lo; c0 < cols.hi; c0 += kMapChunk) {
    const int64_t n = std::min(kMapChunk, cols.hi - c0);
    for (int64_t i = 0; i < n; ++i) map[i] = static_cast<int32_t>(s.x + SampleOf(c0 + i, s.w, d.w));
    for (int64_t j = rows.lo; j < rows.hi; ++j)
      RowMapped<Op>(dRow(j) + (d.x + c0), sRow(j), map, n);
  }
}

}  // namespace

void StretchCopy(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 RasterOp op) {
  // An empty or negative extent draws nothing (no mirroring).
  if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
  const Span cols = ClipAxis(d.x, d.w, dst.Width(), s.x, s.w, src.Width());
  if (cols.Empty()) return;
  const Span rows = ClipAxis(d.y, d.h, dst.Height(), s.y, s.h, src.Height());
  if (rows.Empty()) return;
  switch (op) {
    case RasterOp::Copy:
      Stretch<RasterOp::Copy>(dst, d, src, s, cols, rows);
      break;
    case RasterOp::Or:
      Stretch<RasterOp::Or>(dst, d, src, s, cols, rows);
      break;
    case RasterOp::Xor:
      Stretch<RasterOp::Xor>(dst, d, src, s, cols, rows);
      break;
  }
}

void FillBlack(Surface& dst, const PixelRect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  const int64_t x0 = std::max<int64_t>(0, r.x);
  const int64_t x1 = std::min<int64_t>(dst.Width(), int64_t{r.x} + r.w);
  const int64_t y0 = std::max<int64_t>(0, r.y);
  const int64_t y1 = std::min<int64_t>(dst.Height(), int64_t{r.y} + r.h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y) {
    std::memset(dst.Data() + y * dst.Width() + x0, 0, static_cast<size_t>(x1 - x0) * 4);
  }
}

}  // namespace varnelle
