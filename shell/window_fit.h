#pragma once
// Keeping a window on the screen: the one rule the main window applies
// whenever its position or its size changes.

#include <QPoint>
#include <QRect>

namespace varnelle {

// The top-left corner that puts window (its frame, in screen coordinates)
// inside the screen's available area: each axis is kept exactly when the
// window fits along it, otherwise moved just enough to fit; a window longer
// than the area along an axis starts at the area's top or left edge.
QPoint FitOnScreen(const QRect& available, const QRect& window);

}  // namespace varnelle
