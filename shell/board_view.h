#pragma once
// Shows the game's pixel surface 1:1, with no smoothing; on a screen with a
// device pixel ratio above 1 each pixel becomes a whole block of screen
// pixels. Pointer presses and releases go to the callbacks.

#include <QImage>
#include <QWidget>
#include <functional>

#include "input/pointer.h"

namespace varnelle {

class BoardView : public QWidget {
 public:
  explicit BoardView(QWidget* parent);

  // Copies the rectangle (x, y, w, h) of the surface into the shown picture
  // and paints it at once, before returning.
  void Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int w,
               int h);
  const QImage& Picture() const { return picture_; }

  std::function<void(Button, Modifiers, QPointF)> onPress;
  std::function<void()> onRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Press(QMouseEvent* event);
  QImage picture_;
};

}  // namespace varnelle
