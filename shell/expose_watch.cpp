/*
 * Filters raw xcb events and passes on the Expose areas that the program's own window changes do
 * not explain. Map, resize and popup-unmap events call Settle, which queues SendFence; while a
 * fence is queued or out, Expose rectangles are dropped. The others are gathered per window until
 * a series ends, then converted to the widget's coordinates for the callback. Both filters return
 * false, so Qt still handles the events.
 */
#include "shell/expose_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string_view>

#include "shell/x_picture.h"

namespace varnelle {

std::unique_ptr<ExposeWatch> ExposeWatch::Create(QWidget* widget, Exposed exposed) {
  xcb_connection_t* c = QtConnection();
  if (c == nullptr || xcb_connection_has_error(c)) return nullptr;
  constexpr std::string_view name = "_VARNELLE_EXPOSE_FENCE";
  // The 0 lets the server create the atom if it does not exist yet. The call waits for the reply,
  // which the caller must free.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
  if (atom == nullptr) return nullptr;
  const uint32_t fence = atom->atom;
  std::free(atom);
  return std::unique_ptr<ExposeWatch>(new ExposeWatch(c, fence, widget, std::move(exposed)));
}

ExposeWatch::ExposeWatch(xcb_connection_t* c, uint32_t fenceAtom, QWidget* widget, Exposed exposed)
    : c_(c), fenceAtom_(fenceAtom), widget_(widget), exposed_(std::move(exposed)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
  widget_->installEventFilter(this);
  widget_->window()->installEventFilter(this);
}

ExposeWatch::~ExposeWatch() {
  // The application object may be gone before the watch. The ordinary event filters need no
  // removal, as QObject drops them on destruction.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

uint32_t ExposeWatch::TopWindow() const {
  // internalWinId gives 0 while there is no native window, where winId would create one.
  return static_cast<uint32_t>(widget_->window()->internalWinId());
}

// The board view gets an X window of its own once it paints on screen.
uint32_t ExposeWatch::ViewWindow() const {
  return widget_->testAttribute(Qt::WA_NativeWindow)
             ? static_cast<uint32_t>(widget_->internalWinId())
             : 0;
}

bool ExposeWatch::IsOurPopup(uint32_t window) const {
  for (const QWindow* w : QGuiApplication::allWindows()) {
    // The handle is tested first because winId would create a native window for a popup that has
    // none.
    if (w->type() == Qt::Popup && w->handle() != nullptr && w->winId() == window) return true;
  }
  return false;
}

void ExposeWatch::Settle() {
  // Several events in one turn share one fence.
  if (fenceQueued_) return;
  fenceQueued_ = true;
  QMetaObject::invokeMethod(this, &ExposeWatch::SendFence, Qt::QueuedConnection);
}

// The property's value does not matter; its change notification does.
void ExposeWatch::SendFence() {
  // Cleared before sending, so that a later event queues a fence of its own.
  fenceQueued_ = false;
  const uint32_t top = TopWindow();
  if (top == 0) return;
  if (top != fencedWindow_) {
    fencedWindow_ = top;  // a new window has none of the old fences coming
    fencesOut_ = 0;
  }
  const uint32_t value = 0;
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, top, fenceAtom_, XCB_ATOM_CARDINAL, 32, 1, &value);
  // Without the flush the fence could wait in the output buffer, and Expose would stay ignored
  // meanwhile.
  xcb_flush(c_);
  ++fencesOut_;
}

// Qt resizes a window by a request to the server that goes out before the
// fence does.
bool ExposeWatch::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Resize) Settle();
  return false;
}

bool ExposeWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const uint32_t top = TopWindow();
  const uint32_t view = ViewWindow();
  const auto watched = [&](uint32_t w) { return w != 0 && (w == top || w == view); };
  // The mask strips the bit that marks events sent by another client.
  switch (event->response_type & 0x7F) {
    case XCB_EXPOSE: {
      const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
      // count tells how many Expose events still follow in the series; 0 marks the last.
      if (watched(e->window)) Expose(e->window, QRect(e->x, e->y, e->width, e->height), !e->count);
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (watched(e->window)) Settle();
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      if (IsOurPopup(e->window)) Settle();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      // Notices from an earlier top-level window do not match and leave the count alone.
      if (e->window == fencedWindow_ && e->atom == fenceAtom_ && fencesOut_ > 0) --fencesOut_;
      break;
    }
    default:
      break;
  }
  return false;  // Qt handles every event as usual
}

void ExposeWatch::Expose(uint32_t window, const QRect& rect, bool last) {
  QRegion& gathered = exposing_[window];
  // Only the rectangle is skipped while settling; the last event must still end the series and
  // empty the gathered region.
  if (!fenceQueued_ && fencesOut_ == 0) gathered += rect;
  if (!last) return;
  const QRegion region = gathered;
  gathered = QRegion();
  if (region.isEmpty()) return;
  // Server pixels to Qt's.
  const qreal ratio = widget_->devicePixelRatioF();
  QRegion scaled;
  for (const QRect& r : region) {
    // Rounds outward so that partly exposed pixels are included: at ratio 1.5, x 10 and width 10
    // span 6.67 to 13.33 and become 6 to 14.
    scaled +=
        QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
  }
  const QPoint origin =
      window == TopWindow() ? widget_->mapTo(widget_->window(), QPoint(0, 0)) : QPoint(0, 0);
  // With the widget at (1, 21) in its window, an area of 50 by 41 from (0, 0) leaves 49 by 20 at
  // the widget's corner.
  const QRegion part = scaled.translated(-origin) & widget_->rect();
  if (!part.isEmpty()) exposed_(part);
}

}  // namespace varnelle
