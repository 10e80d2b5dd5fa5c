#include "shell/window_fit.h"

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

QPoint FitOnScreen(const QRect& available, const QRect& window) {
  if (!available.isValid()) return window.topLeft();
  return {FitSpan(available.x(), available.width(), window.x(), window.width()),
          FitSpan(available.y(), available.height(), window.y(), window.height())};
}

}  // namespace varnelle
