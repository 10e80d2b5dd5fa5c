#include "render/surface.h"

#include <algorithm>
#include <cstring>

namespace varnelle {

namespace {

// One row of a cell's change: XOR of the old look, then OR of the new one.
inline void XorThenOrRow(uint32_t* __restrict row, const uint32_t* __restrict a,
                         const uint32_t* __restrict b, int64_t lo, int64_t hi) {
  for (int64_t i = lo; i < hi; ++i) row[i] = (row[i] ^ a[i]) | b[i];
}

}  // namespace

Surface::Surface(int width, int height, uint32_t fill) { Reset(width, height, fill); }

Surface::Surface(const Surface& other)
    : width_(other.width_),
      height_(other.height_),
      owned_(other.Data(), other.Data() + other.Count()),
      data_(owned_.data()) {}

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  other.Draw();
  Draw();
  Writing({0, 0, other.width_, other.height_});
  if (!storage_) {
    width_ = other.width_;
    height_ = other.height_;
    owned_.assign(other.data_, other.data_ + other.Count());
    data_ = owned_.data();
    return *this;
  }
  // Stays in its storage: the copy lands in the memory being shown.
  if (width_ != other.width_ || height_ != other.height_) {
    width_ = other.width_;
    height_ = other.height_;
    data_ = storage_(width_, height_);
  }
  std::copy_n(other.data_, Count(), data_);
  return *this;
}

void Surface::Reset(int width, int height, uint32_t fill) {
  waiting_.clear();  // every pixel is filled anew
  Writing({0, 0, width, height});
  width_ = width;
  height_ = height;
  if (storage_) {
    data_ = storage_(width, height);
    std::fill_n(data_, Count(), fill);
  } else {
    owned_.assign(Count(), fill);
    data_ = owned_.data();
  }
}

void Surface::UseStorage(Storage storage, WriteGuard beforeWriting) {
  Draw();
  ++generation_;
  beforeWriting_ = std::move(beforeWriting);
  std::vector<uint32_t> held(data_, data_ + Count());
  storage_ = std::move(storage);
  owned_ = {};
  data_ = storage_ ? storage_(width_, height_) : nullptr;
  if (!storage_) {
    owned_ = std::move(held);
    data_ = owned_.data();
    return;
  }
  std::copy(held.begin(), held.end(), data_);
}

void Surface::AllowMoves(Where where, Storage renew) {
  where_ = std::move(where);
  renew_ = std::move(renew);
}

void Surface::Renew() {
  if (!renew_ || !storage_) return;
  waiting_.clear();
  ++generation_;
  data_ = renew_(width_, height_);
}

bool Surface::operator==(const Surface& other) const {
  Draw();
  other.Draw();
  return width_ == other.width_ && height_ == other.height_ &&
         std::equal(data_, data_ + Count(), other.data_);
}

// In memory order: the changes are taken in bands of rows they share (a
// board row's cells), and each band row by row from left to right, so the
// pixels are visited the way they lie in memory. Sorting is stable and the
// changes of one rectangle are applied row by row in their order.
void Surface::DrawWaiting() const {
  std::vector<Change> changes;
  changes.swap(waiting_);
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const Change& c : changes) {
    x0 = std::min(x0, c.d.x);
    y0 = std::min(y0, c.d.y);
    x1 = std::max(x1, c.d.x + c.d.w);
    y1 = std::max(y1, c.d.y + c.d.h);
  }
  // The generation moved on when the changes were made to wait.
  Guard({x0, y0, x1 - x0, y1 - y0});
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& l, const Change& r) { return l.d.y < r.d.y; });
  const int64_t stride = width_;
  constexpr int64_t kRowsAhead = 2;
  for (auto band = changes.begin(); band != changes.end();) {
    int top = band->d.y, bottom = band->d.y + band->d.h;
    auto end = band + 1;
    for (; end != changes.end() && end->d.y < bottom; ++end) {
      bottom = std::max(bottom, end->d.y + end->d.h);
    }
    std::stable_sort(band, end, [](const Change& l, const Change& r) { return l.d.x < r.d.x; });
    for (int y = top; y < bottom; ++y) {
      uint32_t* row = data_ + y * stride;
      for (auto c = band; c != end; ++c) {
        const int64_t j = y - c->d.y;
        if (j < 0 || j >= c->d.h) continue;
        const int64_t lo = std::max(c->spans[j].lo - c->shift, 0);
        const int64_t hi = std::min(c->spans[j].hi - c->shift, c->d.w);
        // The picture is mostly out of the cache: the same change's pixels
        // a few rows below are asked for now, so that memory fetches them
        // while these are drawn.
        if (j + kRowsAhead < c->d.h && lo < hi) {
          const uint32_t* later = data_ + (y + kRowsAhead) * stride + c->d.x;
          __builtin_prefetch(later + lo, 1);
          __builtin_prefetch(later + hi - 1, 1);
        }
        XorThenOrRow(row + c->d.x, c->a + j * c->stride, c->b + j * c->stride, lo, hi);
      }
    }
    band = end;
    // The bands that follow start at or below this one's bottom.
    if (rowsDrawn_) rowsDrawn_(bottom);
  }
  // The vector's room serves the next move.
  changes.clear();
  if (waiting_.empty()) waiting_.swap(changes);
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

// Walks SampleOf(i, sn, dn) for i = first, first + 1, ... without a
// division per step.
class Sampler {
 public:
  Sampler(int64_t first, int64_t sn, int64_t dn)
      : den_(2 * dn), num_((2 * first + 1) * sn), step_(2 * sn / den_), stepRem_(2 * sn % den_) {
    value_ = num_ / den_;
    rem_ = num_ % den_;
  }
  int64_t Value() const { return value_; }
  void Next() {
    value_ += step_;
    rem_ += stepRem_;
    if (rem_ >= den_) {
      rem_ -= den_;
      ++value_;
    }
  }

 private:
  int64_t den_, num_, step_, stepRem_;
  int64_t value_ = 0, rem_ = 0;
};

template <RasterOp Op, typename T>
inline T Combine(T d, T s) {
  if constexpr (Op == RasterOp::Copy) {
    return s;
  } else if constexpr (Op == RasterOp::Or) {
    return d | s;
  } else {
    return d ^ s;
  }
}

// One destination row from count source pixels side by side: the loop the
// compiler vectorises. The two rows never overlap (src is a distinct surface
// or the stack buffer below).
template <RasterOp Op>
inline void CombineRow(uint32_t* __restrict d, const uint32_t* __restrict s, int64_t count) {
  if constexpr (Op == RasterOp::Copy) {
    std::memcpy(d, s, static_cast<size_t>(count) * sizeof(uint32_t));
  } else {
    for (int64_t i = 0; i < count; ++i) d[i] = Combine<Op>(d[i], s[i]);
  }
}

// Four pixels in one vector register (GCC/Clang vector extension).
using Quad = uint32_t __attribute__((vector_size(16)));
inline Quad LoadQuad(const uint32_t* p) {
  Quad q;
  std::memcpy(&q, p, sizeof q);
  return q;
}
inline void StoreQuad(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }

template <RasterOp Op>
inline void CombineQuad(uint32_t* d, Quad q) {
  if constexpr (Op == RasterOp::Copy) {
    StoreQuad(d, q);
  } else {
    StoreQuad(d, Combine<Op>(LoadQuad(d), q));
  }
}

// One destination row at the whole scale N (2 or 3): each source pixel
// repeated N times, combined as it is widened. s is the source pixel of
// d[0], phase the place of d[0] within its group of N.
template <RasterOp Op, int N>
inline void CombineWideRow(uint32_t* __restrict d, const uint32_t* __restrict s, int64_t phase,
                           int64_t count) {
  int64_t i = 0;
  if (phase != 0) {
    const int64_t head = std::min<int64_t>(N - phase, count);
    for (; i < head; ++i) d[i] = Combine<Op>(d[i], *s);
    ++s;
  }
  // Four source pixels at a time make 4 N destination pixels.
  for (; i + 4 * N <= count; i += 4 * N, s += 4) {
    const Quad q = LoadQuad(s);
    if constexpr (N == 2) {
      CombineQuad<Op>(d + i, __builtin_shufflevector(q, q, 0, 0, 1, 1));
      CombineQuad<Op>(d + i + 4, __builtin_shufflevector(q, q, 2, 2, 3, 3));
    } else {
      CombineQuad<Op>(d + i, __builtin_shufflevector(q, q, 0, 0, 0, 1));
      CombineQuad<Op>(d + i + 4, __builtin_shufflevector(q, q, 1, 1, 2, 2));
      CombineQuad<Op>(d + i + 8, __builtin_shufflevector(q, q, 2, 3, 3, 3));
    }
  }
  for (int64_t k = 0; i < count; ++i, ++k) d[i] = Combine<Op>(d[i], s[k / N]);
}

// Destination columns are handled in chunks of this many so that a sampled
// source row fits in a buffer on the stack.
constexpr int64_t kChunk = 1024;

// Calls body(j, sy) for every destination row j in rows with the source
// row sy it samples; whole ratios need no division.
template <typename Body>
inline void ForEachRow(const PixelRect& d, const PixelRect& s, Span rows, Body body) {
  if (d.h == s.h) {
    for (int64_t j = rows.lo; j < rows.hi; ++j) body(j, j);
  } else if (d.h == 2 * int64_t{s.h}) {
    for (int64_t j = rows.lo; j < rows.hi; ++j) body(j, j / 2);
  } else if (d.h == 3 * int64_t{s.h}) {
    for (int64_t j = rows.lo; j < rows.hi; ++j) body(j, j / 3);
  } else {
    Sampler sy(rows.lo, s.h, d.h);
    for (int64_t j = rows.lo; j < rows.hi; ++j, sy.Next()) body(j, sy.Value());
  }
}

template <RasterOp Op>
void Stretch(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s, Span cols,
             Span rows) {
  const int64_t dStride = dst.Width(), sStride = src.Width();
  uint32_t* const dData =
      dst.DataFor({static_cast<int>(d.x + cols.lo), static_cast<int>(d.y + rows.lo),
                   static_cast<int>(cols.hi - cols.lo), static_cast<int>(rows.hi - rows.lo)});
  const uint32_t* const sData = src.Data();

  if (s.w == d.w) {  // scale 1 across: straight from the source row
    const int64_t dx = d.x + cols.lo, sx = s.x + cols.lo, count = cols.hi - cols.lo;
    ForEachRow(d, s, rows, [&](int64_t j, int64_t sy) {
      CombineRow<Op>(dData + (d.y + j) * dStride + dx, sData + (s.y + sy) * sStride + sx, count);
    });
    return;
  }
  const int n = d.w == 2 * int64_t{s.w} ? 2 : d.w == 3 * int64_t{s.w} ? 3 : 0;
  if (n != 0) {  // scale 2 or 3 across
    const int64_t dx = d.x + cols.lo, sx = s.x + cols.lo / n, count = cols.hi - cols.lo;
    const int64_t phase = cols.lo % n;
    ForEachRow(d, s, rows, [&](int64_t j, int64_t sy) {
      uint32_t* dRow = dData + (d.y + j) * dStride + dx;
      const uint32_t* sRow = sData + (s.y + sy) * sStride + sx;
      if (n == 2) {
        CombineWideRow<Op, 2>(dRow, sRow, phase, count);
      } else {
        CombineWideRow<Op, 3>(dRow, sRow, phase, count);
      }
    });
    return;
  }
  // Any other ratio (frame pieces stretched to the board's width): each
  // source row is sampled once into the buffer and combined into every
  // destination row that reads it.
  uint32_t wide[kChunk];
  for (int64_t c0 = cols.lo; c0 < cols.hi; c0 += kChunk) {
    const int64_t count = std::min(kChunk, cols.hi - c0);
    int64_t sampled = -1;
    ForEachRow(d, s, rows, [&](int64_t j, int64_t sy) {
      if (sy != sampled) {
        sampled = sy;
        const uint32_t* row = sData + (s.y + sy) * sStride + s.x;
        Sampler x(c0, s.w, d.w);
        for (int64_t i = 0; i < count; ++i, x.Next()) wide[i] = row[x.Value()];
      }
      CombineRow<Op>(dData + (d.y + j) * dStride + (d.x + c0), wide, count);
    });
  }
}

bool Inside(const PixelRect& r, const Surface& surface) {
  return r.x >= 0 && r.y >= 0 && r.x + int64_t{r.w} <= surface.Width() &&
         r.y + int64_t{r.h} <= surface.Height();
}

}  // namespace

void StretchCopy(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 RasterOp op) {
  // An empty or negative extent draws nothing (no mirroring).
  if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
  if (&dst == &src) {
    // The rows below must not overlap; read from a snapshot instead. Nothing
    // in the game copies a surface onto itself, so the copy costs nothing there.
    const Surface snapshot = src;
    StretchCopy(dst, d, snapshot, s, op);
    return;
  }
  Span cols{0, d.w}, rows{0, d.h};
  if (!Inside(d, dst) || !Inside(s, src)) {
    cols = ClipAxis(d.x, d.w, dst.Width(), s.x, s.w, src.Width());
    if (cols.Empty()) return;
    rows = ClipAxis(d.y, d.h, dst.Height(), s.y, s.h, src.Height());
    if (rows.Empty()) return;
  }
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

bool XorThenOr(Surface& dst, const PixelRect& d, const Surface& src, int ax, int ay, int bx, int by,
               const RowSpan* spans) {
  if (d.w <= 0 || d.h <= 0) return true;
  if (&dst == &src || !Inside(d, dst) || !Inside({ax, ay, d.w, d.h}, src) ||
      !Inside({bx, by, d.w, d.h}, src)) {
    return false;
  }
  const int64_t dStride = dst.Width(), sStride = src.Width();
  uint32_t* const dData = dst.DataFor(d);
  const uint32_t* const sData = src.Data();
  for (int64_t j = 0; j < d.h; ++j) {
    XorThenOrRow(dData + (d.y + j) * dStride + d.x, sData + (ay + j) * sStride + ax,
                 sData + (by + j) * sStride + bx, spans ? spans[j].lo : 0,
                 spans ? spans[j].hi : d.w);
  }
  return true;
}

void FillBlack(Surface& dst, const PixelRect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  const int64_t x0 = std::max<int64_t>(0, r.x);
  const int64_t x1 = std::min<int64_t>(dst.Width(), int64_t{r.x} + r.w);
  const int64_t y0 = std::max<int64_t>(0, r.y);
  const int64_t y1 = std::min<int64_t>(dst.Height(), int64_t{r.y} + r.h);
  if (x0 >= x1 || y0 >= y1) return;
  uint32_t* const data = dst.DataFor({static_cast<int>(x0), static_cast<int>(y0),
                                      static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
  for (int64_t y = y0; y < y1; ++y) {
    std::memset(data + y * dst.Width() + x0, 0, static_cast<size_t>(x1 - x0) * 4);
  }
}

}  // namespace varnelle
