#include "render/surface.h"

namespace varnelle {

Surface::Surface(int width, int height, uint32_t fill) { Reset(width, height, fill); }

void Surface::Reset(int width, int height, uint32_t fill) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

// Placeholder until the raster copies land.
void StretchCopy(Surface&, const PixelRect&, const Surface&, const PixelRect&, RasterOp) {}
void FillBlack(Surface&, const PixelRect&) {}

}  // namespace varnelle
