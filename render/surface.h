#pragma once
// Our own pixel surface and raster copies: a rectangle of 32-bit pixels
// (0x00RRGGBB, black is all-zero) with a stretched copy in copy, OR and XOR
// modes and a black fill. Every drawn frame of the game goes through these.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/geometry.h"

namespace varnelle {

enum class RasterOp { Copy, Or, Xor };

// A destination row's columns [lo, hi), counted from the rectangle's left.
struct RowSpan {
  int lo;
  int hi;
};

class Surface {
 public:
  // Room for width x height pixels, rows packed, that stays valid until the
  // next call. Lets the surface draw straight into memory someone else shows
  // (the window's picture), so the pixels exist once.
  using Storage = std::function<uint32_t*(int width, int height)>;

  Surface() = default;
  Surface(int width, int height, uint32_t fill = 0);
  // A copy always owns its pixels.
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes and clears to fill.
  void Reset(int width, int height, uint32_t fill = 0);
  // Runs before a write to the pixels of the rectangle: whoever shows them
  // may still be reading them.
  using WriteGuard = std::function<void(const PixelRect&)>;
  // From now on the pixels live in memory from storage; what the surface
  // holds moves there, and beforeWriting (when given) guards each write.
  void UseStorage(Storage storage, WriteGuard beforeWriting = {});
  // Lets the storage's owner move the pixels: at each access and after
  // each write guard the surface asks where() where they live now (the
  // same pixels, the same size), and Renew asks renew(width, height) for
  // room whose content does not matter.
  using Where = std::function<uint32_t*()>;
  void AllowMoves(Where where, Storage renew);
  // Told, while what waits is drawn, each time every change that waited
  // above row bottom is drawn: whoever shows the pixels may show those rows
  // while the rest is drawn. It must not touch the surface.
  using RowsDrawn = std::function<void(int bottom)>;
  void OnRowsDrawn(RowsDrawn rowsDrawn) { rowsDrawn_ = std::move(rowsDrawn); }
  // Every pixel is about to be written before any is read (a full paint):
  // storage that allows moves may hand other room, holding anything; what
  // waits to be drawn is dropped. Elsewhere nothing happens.
  void Renew();

  // Every access to the pixels draws what waits first (see Wait).
  uint32_t At(int x, int y) const {
    Draw();
    Follow();
    return data_[static_cast<size_t>(y) * width_ + x];
  }
  void Set(int x, int y, uint32_t v) {
    DataFor({x, y, 1, 1})[static_cast<size_t>(y) * width_ + x] = v;
  }
  const uint32_t* Data() const {
    Draw();
    Follow();
    return data_;
  }
  uint32_t* Data() { return DataFor({0, 0, width_, height_}); }
  // The pixels, for writing inside r only.
  uint32_t* DataFor(const PixelRect& r) {
    Draw();
    Writing(r);
    return data_;
  }
  // Where the pixels live, without drawing what waits: for telling someone
  // who reads them later, after asking for Draw.
  const uint32_t* Memory() const {
    Follow();
    return data_;
  }

  // A change that may wait: each row j of d becomes (pixel ^ a) | b over
  // the columns spans[j], a and b being rows of d's width that lie stride
  // pixels apart (a look stretched beforehand); spans[j] counts from
  // shift pixels left of d (a change of part of a look's box keeps the
  // box's spans). No two changes that wait
  // together may touch the same pixel unless they are of the same
  // rectangle, whose changes keep their order. They are drawn together, in
  // memory order, at the next access to the pixels or at Draw.
  struct Change {
    PixelRect d;
    const uint32_t* a;
    const uint32_t* b;
    int64_t stride;
    const RowSpan* spans;
    int shift = 0;
  };
  // The pixels count as changed from now on (Generation), though they are
  // written only when drawn.
  void Wait(const Change& change) {
    ++generation_;
    waiting_.push_back(change);
  }
  void Draw() const {
    if (!waiting_.empty()) DrawWaiting();
  }
  // Changes whenever the pixels may have changed (every write access and
  // every change that waits), so what is made from them, or known about
  // them, can tell when it no longer holds.
  uint64_t Generation() const { return generation_; }

  bool operator==(const Surface& other) const;

 private:
  size_t Count() const { return static_cast<size_t>(width_) * height_; }
  void DrawWaiting() const;
  void Writing(const PixelRect& r) const {
    ++generation_;
    Guard(r);
  }
  void Guard(const PixelRect& r) const {
    if (beforeWriting_) beforeWriting_(r);
    Follow();
  }
  // The owner may move the pixels between writes too (AllowMoves).
  void Follow() const {
    if (where_ && storage_) data_ = where_();
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> owned_;  // unused while storage_ is set
  Storage storage_;
  WriteGuard beforeWriting_;
  Where where_;
  Storage renew_;
  RowsDrawn rowsDrawn_;
  // Where the pixels live; a write may move them (AllowMoves), const
  // accessors that draw what waits included.
  mutable uint32_t* data_ = nullptr;
  mutable uint64_t generation_ = 0;
  // Drawing that does not change what the surface holds, only when it
  // reaches the pixels: done from const accessors too.
  mutable std::vector<Change> waiting_;
};

// Copies the source rectangle s of src onto the destination rectangle d of
// dst, stretched with nearest-neighbour sampling, combining by op. Both
// rectangles are clipped to their surfaces: pixels outside either surface
// are neither read nor written.
void StretchCopy(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 RasterOp op);

// Fills the rectangle (clipped to the surface) with black.
void FillBlack(Surface& dst, const PixelRect& r);

// XOR of the rectangle at (ax, ay) of src, then OR of the one at (bx, by),
// both d's size, onto d of dst, in one pass: the same pixels as the two
// copies one after the other, each pixel read and written once. With spans
// (one per row of d) only those columns are touched; the caller knows that
// both sources are black outside them. False, drawing nothing, when a
// rectangle does not lie wholly on its surface.
bool XorThenOr(Surface& dst, const PixelRect& d, const Surface& src, int ax, int ay, int bx, int by,
               const RowSpan* spans);

}  // namespace varnelle
