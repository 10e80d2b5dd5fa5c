#include "shell/board_view.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "shell/key_map.h"

namespace varnelle {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  InstallBoardAccessibility();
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
  DrawCursor(painter, r);
}

void BoardView::SetCursorOutline(std::optional<CursorOutline> outline) {
  if (outline == cursor_) return;
  if (cursor_) update(cursor_->box);
  cursor_ = outline;
  if (cursor_) update(cursor_->box);
}

// An orange line of one scaled pixel along the inside of the triangle's
// edges with a black line inside it: orange is not among the sixteen colours
// the art is drawn in, and the black line keeps it apart from light and dark
// looks alike.
void BoardView::DrawCursor(QPainter& painter, const QRect& area) const {
  if (!cursor_ || !area.intersects(cursor_->box)) return;
  const QRect b = cursor_->box;
  const int x0 = b.left();
  const int x1 = b.left() + b.width();
  const int xm = b.left() + b.width() / 2;
  const int y0 = b.top();
  const int y1 = b.top() + b.height();
  QPolygon triangle;
  if (cursor_->apexUp) {
    triangle << QPoint(xm, y0) << QPoint(x1, y1) << QPoint(x0, y1);
  } else {
    triangle << QPoint(x0, y0) << QPoint(x1, y0) << QPoint(xm, y1);
  }
  const int s = std::max(1, cursor_->scale);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRegion(QRegion(triangle) & QRegion(area));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 4 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPolygon(triangle);
  painter.setPen(QPen(QColor(kCursorColour), 2 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPolygon(triangle);
  painter.restore();
}

// Cheap enough to run after every event (a few thousand pixel compares at
// most), so it does not wait for a screen reader to ask.
void BoardView::SpeechMayHaveChanged() {
  const BoardSpeech now = Speech();
  if (now == spoken_) return;
  const BoardSpeech before = spoken_;
  spoken_ = now;
  AnnounceBoardChange(this, before, now);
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

void BoardView::keyPressEvent(QKeyEvent* event) {
  const auto command = KeyCommandFor(event->key(), event->modifiers(), event->isAutoRepeat());
  if (!command || !onKey) {
    QWidget::keyPressEvent(event);
    return;
  }
  onKey(*command);
}

}  // namespace varnelle
