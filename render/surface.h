#pragma once
// Our own pixel surface and raster copies: a rectangle of 32-bit pixels
// (0x00RRGGBB, black is all-zero) with a stretched copy in copy, OR and XOR
// modes and a black fill. Every drawn frame of the game goes through these.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/geometry.h"

namespace varnelle {

enum class RasterOp { Copy, Or, Xor };

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, uint32_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes and clears to fill.
  void Reset(int width, int height, uint32_t fill = 0);

  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, uint32_t v) { pixels_[static_cast<size_t>(y) * width_ + x] = v; }
  const uint32_t* Data() const { return pixels_.data(); }
  uint32_t* Data() { return pixels_.data(); }

  bool operator==(const Surface&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Copies the source rectangle s of src onto the destination rectangle d of
// dst, stretched with nearest-neighbour sampling, combining by op. Both
// rectangles are clipped to their surfaces: pixels outside either surface
// are neither read nor written.
void StretchCopy(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 RasterOp op);

// Fills the rectangle (clipped to the surface) with black.
void FillBlack(Surface& dst, const PixelRect& r);

}  // namespace varnelle
