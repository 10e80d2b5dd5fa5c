#include "desktop/window_fit.h"

namespace varnelle {

namespace {
// The start of a span of length `length` placed at `start` within
// [areaStart, areaStart + areaLength).
int FitSpan(int areaStart, int areaLength, int start, int length) {
  if (length >= areaLength || start < areaStart) return areaStart;
  const int areaEnd = areaStart + areaLength;
  return start + length > areaEnd ? areaEnd - length : start;
}
}  // namespace

Position FitOnScreen(const PixelRect& available, const PixelRect& window) {
  if (available.w <= 0 || available.h <= 0) return {window.x, window.y};
  return {FitSpan(available.x, available.w, window.x, window.w),
          FitSpan(available.y, available.h, window.y, window.h)};
}

}  // namespace varnelle
