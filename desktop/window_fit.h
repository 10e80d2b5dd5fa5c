#pragma once
// Keeping a window on the screen: the one rule the main window applies
// whenever its position or its size changes.

#include "rules/geometry.h"
#include "rules/platform.h"

namespace varnelle {

// The top-left corner that puts window (its frame, in screen coordinates)
// inside the screen's available area: each axis is kept exactly when the
// window fits along it, otherwise moved just enough to fit; a window longer
// than the area along an axis starts at the area's top or left edge. An
// empty area keeps the window where it is.
Position FitOnScreen(const PixelRect& available, const PixelRect& window);

}  // namespace varnelle
