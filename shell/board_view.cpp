#include "shell/board_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "shell/key_map.h"

namespace varnelle {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Our pixels are screen pixels only where the screen scales nothing.
  // The view goes on screen after its first paint (GoOnScreen), so the
  // window's first frame does not wait for the board's own X window.
  if (qGuiApp->devicePixelRatio() == 1.0) {
    x_ = XPicture::Connect();
    if (!x_) wl_ = WlPicture::Connect();
  }
  if (x_ || wl_) painting_ = Painting::ThroughQt;
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  InstallBoardAccessibility();
}

uint32_t* BoardView::Storage(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (!data_ || picture_.width() != width || picture_.height() != height) {
    // The old picture goes first, so two never exist side by side.
    picture_ = QImage();
    pixels_.reset();
    data_ = nullptr;
    if (wl_) wl_->Leave();
    if (painting_ != Painting::QtForGood && x_) {
      data_ = x_->Resize(width, height);
      if (!data_) LeaveScreen();
    }
    if (painting_ == Painting::QtForGood) {
      x_.reset();
      wl_.reset();
    }
    if (!data_) {
      pixels_.reset(new uint32_t[std::max<size_t>(1, static_cast<size_t>(width) * height)]);
      data_ = pixels_.get();
    }
    picture_ =
        QImage(reinterpret_cast<uchar*>(data_), width, height, width * 4, QImage::Format_RGB32);
  }
  return data_;
}

void BoardView::Wrap() {
  picture_ = QImage(reinterpret_cast<uchar*>(data_), picture_.width(), picture_.height(),
                    picture_.width() * 4, QImage::Format_RGB32);
}

// On Wayland a full paint goes straight into a buffer of the board's
// surface, where it is shown as it is drawn, as long as the buffer is the
// picture's size and nothing is drawn over the picture (the keyboard
// cursor's bands go into the buffer, never into the picture).
uint32_t* BoardView::FreshStorage(int width, int height) {
  Storage(width, height);
  const QSize size(width, height);
  if (wl_ && PaintsOnScreen() && pixels_ && !cursor_ && this->size() == size) {
    if (uint32_t* home = wl_->Renew(size)) {
      data_ = home;
      Wrap();
      return data_;
    }
  }
  if (wl_ && wl_->HomeShown()) LeaveHome();
  return data_;
}

void BoardView::MoveHome() {
  if (uint32_t* home = wl_->Writable()) {
    data_ = home;
    Wrap();
  } else {
    LeaveHome();
  }
}

void BoardView::LeaveHome() {
  const uint32_t* home = wl_->Home();
  if (home == nullptr || !pixels_) return;
  std::copy_n(home, static_cast<size_t>(picture_.width()) * picture_.height(), pixels_.get());
  wl_->Leave();
  data_ = pixels_.get();
  Wrap();
}

void BoardView::Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                        int w, int h) {
  const bool foreign =
      pixels != data_ || picture_.width() != surfaceWidth || picture_.height() != surfaceHeight;
  if (foreign && (picture_.width() != surfaceWidth || picture_.height() != surfaceHeight)) {
    Storage(surfaceWidth, surfaceHeight);
    picture_.fill(palette().color(QPalette::Window));
  }
  const QRect r = QRect(x, y, w, h).intersected(picture_.rect());
  if (r.isEmpty()) return;
  if (foreign) {
    FinishDrawing();
    BeforeDrawing(r);
    CopyRect(pixels, surfaceWidth, data_, surfaceWidth, r);
  }
  damage_.Add(r);
  if (!updateQueued_) {
    updateQueued_ = true;
    QMetaObject::invokeMethod(this, &BoardView::UpdateDamage, Qt::QueuedConnection);
  }
}

void BoardView::Ready(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, const QRect& r) {
  if (pixels != data_ || picture_.width() != surfaceWidth || picture_.height() != surfaceHeight ||
      !isVisible() || !PaintsOnScreen() || !x_ || !x_->Suits(static_cast<uint32_t>(winId()))) {
    return;
  }
  const QRect shown = r.intersected(picture_.rect());
  if (shown.isEmpty()) return;
  // Rows that follow each other are sent together, in pieces of some size;
  // what is not sent yet when the event ends goes with its damage.
  const QRect joined = ready_ | shown;
  if (!ready_.isEmpty() &&
      int64_t{joined.width()} * joined.height() !=
          int64_t{ready_.width()} * ready_.height() + int64_t{shown.width()} * shown.height()) {
    SendReady();
  }
  ready_ |= shown;
  // An eighth of the picture, at least 64 kB: few requests, the first of
  // them early.
  const int64_t chunk =
      std::max<int64_t>(int64_t{picture_.width()} * picture_.height() * 4 / 8, 64 << 10);
  if (int64_t{ready_.width()} * ready_.height() * 4 >= chunk) SendReady();
  if (!updateQueued_) {
    updateQueued_ = true;
    QMetaObject::invokeMethod(this, &BoardView::UpdateDamage, Qt::QueuedConnection);
  }
}

void BoardView::SendReady() {
  if (ready_.isEmpty()) return;
  FinishDrawing();
  PaintOnScreen({ready_});
  sent_ += ready_;
  ready_ = QRect();
}

bool BoardView::OnX() {
  return isVisible() && PaintsOnScreen() && x_ && x_->Suits(static_cast<uint32_t>(winId()));
}

void BoardView::RowsDrawn(int bottom) {
  // Looked at again when the drawing has gone a sixteenth of the picture
  // further down since the last look, or has started from the top again.
  if (bottom >= rowsLooked_ && bottom < rowsLooked_ + picture_.height() / 16) return;
  rowsLooked_ = bottom;
  if (damage_.IsEmpty() || !OnX()) return;
  const int64_t part = int64_t{picture_.width()} * picture_.height() / 16;
  std::vector<QRect> rects = damage_.TakeAbove(bottom, part);
  if (!rects.empty()) PaintOnScreen(rects);
}

void BoardView::UpdateDamage() {
  updateQueued_ = false;
  // Drawing what waits may show part of the damage already (RowsDrawn);
  // what is shown from here on must be drawn first.
  const bool onX = OnX();
  if (onX) FinishDrawing();
  std::vector<QRect> rects = damage_.Rects();
  damage_.Clear();
  ready_ = QRect();
  if (!sent_.isEmpty()) {
    // The server has these pixels as they are already.
    std::vector<QRect> left;
    for (const QRect& r : rects) {
      const QRegion unsent = QRegion(r) - sent_;
      left.insert(left.end(), unsent.begin(), unsent.end());
    }
    rects.swap(left);
    sent_ = QRegion();
  }
  if (!isVisible() || rects.empty()) return;
  if (onX) {
    PaintOnScreen(rects);
    return;
  }
  // Our own Wayland surface keeps what each buffer missed as a region, and a
  // region of a move's many rectangles costs more than copying their box.
  QRegion region;
  if (wl_ && PaintsOnScreen() && rects.size() > 8) {
    QRect box;
    for (const QRect& r : rects) box |= r;
    region = box;
  } else {
    for (const QRect& r : rects) region += r;
  }
  Repaint(region);
}

void BoardView::BeforeDrawing(const QRect& r) {
  if (x_ && x_->Reading(r)) x_->Sync();
  if (!sent_.isEmpty() && sent_.intersects(r)) sent_ -= r;
  if (ready_.intersects(r)) ready_ = QRect();
  if (wl_ && wl_->HomeShown()) MoveHome();
}

// On Wayland our own surface shows the region at once; anywhere else Qt
// paints it when the event loop next runs.
void BoardView::Repaint(const QRegion& region) {
  if (!isVisible()) return;
  if (wl_ && PaintsOnScreen()) {
    PaintOnWayland(region);
  } else {
    update(region);
  }
}

QPaintEngine* BoardView::paintEngine() const {
  return PaintsOnScreen() && x_ ? nullptr : QWidget::paintEngine();
}

// Back to painting through Qt, for good: the server cannot share the memory
// or show our pixels in this window. The picture stays where it is until it
// is next resized.
void BoardView::LeaveScreen() {
  const bool wasOnScreen = PaintsOnScreen();
  painting_ = Painting::QtForGood;
  if (!wasOnScreen) return;
  setAttribute(Qt::WA_PaintOnScreen, false);
  update();
}

// From now on the board has an X window of its own that we paint.
void BoardView::GoOnScreen() {
  if (painting_ != Painting::GoingOnScreen) return;
  if (wl_) {
    // On Wayland the board's surface lies over the window's; Qt keeps the
    // view where it is and hands it the pointer and the keys.
    painting_ = Painting::OnScreen;
    Repaint(rect());
    return;
  }
  // Making the window may move the keyboard focus on; it stays here.
  const bool focused = window()->focusWidget() == this;
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  painting_ = Painting::OnScreen;
  if (focused) setFocus(Qt::OtherFocusReason);
  update();
}

namespace {

// Our picture's top byte is 0, and Qt takes an RGB32 image for opaque
// without reading it: a plain copy carries the 0 into the target. Where the
// target keeps alpha (a Wayland buffer, an X window of a 32-bit visual, an
// image with alpha) the compositor would then add what lies behind the
// window to every pixel. A target that is not an image is made opaque too.
bool TargetKeepsAlpha(const QPainter& painter) {
  const QPaintDevice* target =
      painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  if (target == nullptr || target->devType() != QInternal::Image) return true;
  return static_cast<const QImage*>(target)->hasAlphaChannel();
}

// The image a paint can write the picture into itself, each pixel made
// opaque on the way, in one pass: 32-bit pixels with alpha in the top byte
// (an opaque pixel is the same premultiplied or not), reached from the view
// by a shift of whole pixels. Nothing where Qt has to scale.
QImage* DirectTarget(const QPainter& painter, QPoint& offset) {
  QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_ARGB32_Premultiplied &&
      image->format() != QImage::Format_ARGB32) {
    return nullptr;
  }
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy())) {
    return nullptr;
  }
  offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  return image;
}

// The rectangle r of the picture into the image at the offset, opaque. The
// image's memory is written where it lies (it is the window system's
// buffer), never detached into a copy of its own.
void CopyOpaque(const QImage& picture, const QRect& r, const QImage& target, QPoint offset) {
  const QRect into = r.translated(offset).intersected(target.rect());
  for (int y = into.top(); y <= into.bottom(); ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - offset.y())) +
                       (into.left() - offset.x());
    auto* to =
        reinterpret_cast<uint32_t*>(const_cast<uchar*>(target.constScanLine(y))) + into.left();
    for (int i = 0; i < into.width(); ++i) to[i] = from[i] | 0xFF000000u;
  }
}

}  // namespace

void BoardView::paintEvent(QPaintEvent* event) {
  FinishDrawing();
  if (PaintsOnScreen()) {
    if (x_ && x_->Suits(static_cast<uint32_t>(winId()))) {
      PaintOnScreen({event->region().begin(), event->region().end()});
      return;
    }
    if (wl_) {
      PaintOnWayland(event->region());
      return;
    }
    LeaveScreen();  // painted through Qt at the next turn of the event loop
    return;
  }
  if (painting_ == Painting::ThroughQt) {
    painting_ = Painting::GoingOnScreen;
    QMetaObject::invokeMethod(this, &BoardView::GoOnScreen, Qt::QueuedConnection);
  }
  QPainter painter(this);
  // Everything drawn here is opaque: a plain copy, no blending.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const bool opaqueTarget = !TargetKeepsAlpha(painter);
  QPoint offset;
  const QImage* direct = opaqueTarget ? nullptr : DirectTarget(painter, offset);
  for (const QRect& r : event->region()) {
    const QRect shown = r.intersected(picture_.rect());
    if (shown != r) painter.fillRect(r, palette().color(QPalette::Window));
    if (shown.isEmpty()) continue;
    if (direct != nullptr) {
      CopyOpaque(picture_, shown, *direct, offset);
      continue;
    }
    painter.drawImage(shown.topLeft(), picture_, shown);
    if (opaqueTarget) continue;
    // Black under what is there: the alpha becomes 0xFF, the colours stay.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(shown, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
  }
  PaintCursor(event->rect(), [&](const QRegion& band, QRgb colour) {
    for (const QRect& r : band) painter.fillRect(r, QColor(colour));
  });
}

// The same picture, copied by the X server from the memory we share with
// it, rectangle by rectangle as given (they do not overlap). The game does
// not wait for the copy here: BeforeDrawing does, if it comes to that.
void BoardView::PaintOnScreen(const std::vector<QRect>& rects) {
  const auto window = static_cast<uint32_t>(winId());
  x_->Put(window, rects);
  QRegion outside;
  QRect bounds;
  for (const QRect& r : rects) {
    bounds |= r;
    if (!picture_.rect().contains(r)) outside += QRegion(r) - picture_.rect();
  }
  x_->Fill(window, {outside.begin(), outside.end()}, palette().color(QPalette::Window).rgb());
  PaintCursor(bounds, [&](const QRegion& band, QRgb colour) {
    x_->Fill(window, {band.begin(), band.end()}, colour);
  });
}

// The same picture in a buffer of the board's own Wayland surface: the
// changed rows copied as they are (the buffer's pixels are ours, with no
// alpha), the rest of the area filled, the cursor on top.
void BoardView::PaintOnWayland(const QRegion& region) {
  FinishDrawing();
  QRegion area;
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  if (handle == nullptr) return;
  // Where Qt draws a frame of its own the window's surface holds it too.
  const QPoint at = mapTo(top, QPoint(0, 0)) +
                    QPoint(handle->frameMargins().left(), handle->frameMargins().top());
  // A picture that lives in a buffer is shown as it is, with no copy.
  if (wl_->Home() && (cursor_ || size() != picture_.size())) LeaveHome();
  if (wl_->HomeShown()) MoveHome();
  if (wl_->Home()) {
    wl_->ShowHome(handle, at, region);
    return;
  }
  uint32_t* pixels = wl_->Begin(handle, at, size(), region, area);
  if (pixels == nullptr) return;
  QImage target(reinterpret_cast<uchar*>(pixels), width(), height(), width() * 4,
                QImage::Format_RGB32);
  const QRegion shown = area & picture_.rect();
  const auto* from = reinterpret_cast<const uint32_t*>(picture_.constBits());
  for (const QRect& r : shown) CopyRect(from, picture_.width(), pixels, width(), r);
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : area - shown) painter.fillRect(r, palette().color(QPalette::Window));
  // Where the area ends the buffer shows the cursor already.
  PaintCursor(area.boundingRect(), [&](const QRegion& band, QRgb colour) {
    for (const QRect& r : band) painter.fillRect(r, QColor(colour));
  });
  painter.end();
  wl_->Commit(region);
}

void BoardView::SetCursorOutline(std::optional<CursorOutline> outline) {
  if (outline == cursor_) return;
  QRegion changed;
  if (cursor_) changed += cursor_->Area();
  cursor_ = outline;
  if (cursor_) changed += cursor_->Area();
  Repaint(changed);
}

namespace {

// Exactly the pixels of the triangle in the box: row k of an apex-down cell
// covers x from k to 19 - k, of an apex-up cell from 9 - k to 10 + k
// (unscaled), the same mask every cell sprite has.
QRegion TriangleRegion(const QRect& box, bool apexUp, int s) {
  QRegion r;
  for (int k = 0; k < 10; ++k) {
    const int left = apexUp ? 9 - k : k;
    const int right = apexUp ? 10 + k : 19 - k;
    r += QRect(box.left() + left * s, box.top() + k * s, (right - left + 1) * s, s);
  }
  return r;
}

}  // namespace

// Two bands of one scaled pixel each around the triangle, over the edges of
// its neighbours: the triangle itself keeps every pixel, so a closed cell and
// an opened empty one stay apart under the cursor. Neither black nor orange
// is drawn inside the art's triangles, so the bands show on every look.
std::pair<QRegion, QRegion> BoardView::CursorBands(const QRect& area) const {
  if (!cursor_ || !area.intersects(cursor_->Area())) return {};
  const int s = std::max(1, cursor_->scale);
  const QRegion triangle = TriangleRegion(cursor_->box, cursor_->apexUp, s);
  auto grown = [&](int by) {
    QRegion r;
    for (int dy = -by; dy <= by; ++dy) {
      for (int dx = -by; dx <= by; ++dx) r += triangle.translated(dx * s, dy * s);
    }
    return r;
  };
  const QRegion inner = grown(1), outer = grown(2), clip(area);
  return {(inner - triangle) & clip, (outer - inner) & clip};
}

void BoardView::PaintCursor(const QRect& area,
                            const std::function<void(const QRegion&, QRgb)>& fill) const {
  const auto [dark, light] = CursorBands(area);
  fill(dark, kCursorDarkColour);
  fill(light, kCursorColour);
}

// Cheap enough to run after every event (a few thousand pixel compares at
// most), so it does not wait for a screen reader to ask.
void BoardView::SpeechMayHaveChanged() {
  const BoardSpeech now = Speech();
  if (now == spoken_) return;
  const BoardSpeech before = spoken_;
  spoken_ = now;
  news_ = ChangeNews(before, now);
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
