#include "shell/board_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace varnelle {

namespace {
constexpr int kMaxDamageRects = 8;
}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

uint32_t* BoardView::Storage(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (!pixels_ || picture_.width() != width || picture_.height() != height) {
    // The old picture goes first, so two never exist side by side.
    picture_ = QImage();
    pixels_.reset();
    pixels_.reset(new uint32_t[std::max<size_t>(1, static_cast<size_t>(width) * height)]);
    picture_ = QImage(reinterpret_cast<uchar*>(pixels_.get()), width, height, width * 4,
                      QImage::Format_RGB32);
  }
  return pixels_.get();
}

void BoardView::Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                        int w, int h) {
  const bool foreign = pixels != pixels_.get() || picture_.width() != surfaceWidth ||
                       picture_.height() != surfaceHeight;
  if (foreign && (picture_.width() != surfaceWidth || picture_.height() != surfaceHeight)) {
    Storage(surfaceWidth, surfaceHeight);
    picture_.fill(palette().color(QPalette::Window));
  }
  const QRect r = QRect(x, y, w, h).intersected(picture_.rect());
  if (r.isEmpty()) return;
  if (foreign) {
    for (int row = r.top(); row <= r.bottom(); ++row) {
      const size_t at = static_cast<size_t>(row) * surfaceWidth + r.left();
      std::copy_n(pixels + at, r.width(), pixels_.get() + at);
    }
  }
  damage_ += r;
  if (damage_.rectCount() > kMaxDamageRects) damage_ = damage_.boundingRect();
  if (!updateQueued_) {
    updateQueued_ = true;
    QMetaObject::invokeMethod(this, &BoardView::UpdateDamage, Qt::QueuedConnection);
  }
}

void BoardView::UpdateDamage() {
  updateQueued_ = false;
  if (isVisible()) update(damage_);
  damage_ = QRegion();
}

void BoardView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    const QRect shown = r.intersected(picture_.rect());
    if (shown != r) painter.fillRect(r, palette().color(QPalette::Window));
    if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), picture_, shown);
  }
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
