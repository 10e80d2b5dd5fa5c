#include "shell/board_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnelle {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void BoardView::Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                        int w, int h) {
  if (picture_.width() != surfaceWidth || picture_.height() != surfaceHeight) {
    picture_ = QImage(surfaceWidth, surfaceHeight, QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
  }
  const QRect r = QRect(x, y, w, h).intersected(picture_.rect());
  if (r.isEmpty()) return;
  for (int row = r.top(); row <= r.bottom(); ++row) {
    const uint32_t* src = pixels + static_cast<size_t>(row) * surfaceWidth;
    auto* dst = reinterpret_cast<uint32_t*>(picture_.scanLine(row));
    for (int col = r.left(); col <= r.right(); ++col) dst[col] = src[col] | 0xFF000000u;
  }
  if (isVisible()) repaint(r);
}

void BoardView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect r = event->rect();
  painter.fillRect(r, palette().color(QPalette::Window));
  painter.drawImage(r.intersected(picture_.rect()), picture_, r.intersected(picture_.rect()));
}

namespace {
Modifiers ModifiersOf(const QMouseEvent* event) {
  const auto m = event->modifiers();
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
          m.testFlag(Qt::AltModifier)};
}
}  // namespace

void BoardView::Press(QMouseEvent* event) {
  Button button;
  switch (event->button()) {
    case Qt::LeftButton:
      button = Button::Left;
      break;
    case Qt::RightButton:
      button = Button::Right;
      break;
    default:
      button = Button::Middle;
      break;
  }
  if (onPress) onPress(button, ModifiersOf(event), event->position());
}

void BoardView::mousePressEvent(QMouseEvent* event) { Press(event); }

// The second press of a fast double click arrives here; it is a press like
// any other, so fast clicking never loses one.
void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void BoardView::mouseReleaseEvent(QMouseEvent*) {
  if (onRelease) onRelease();
}

}  // namespace varnelle
