#pragma once
// Tells when the X server asks for a part of a widget to be drawn again
// because another window was laid over it and taken away, or the window came
// back from beyond the screen's edge. A server without a compositor keeps
// nothing of what was hidden and sends Expose for it.
//
// The server sends Expose for other reasons too, and those are not
// reported: the window was mapped (its first showing, or again after a hide
// or a minimise, which the window handles as a whole), it was resized (the
// program drew it at the new size), or one of our own popup menus closed
// over it (a menu gives back what it covered, so a menu never costs the
// board its picture). From each of these events until a fence comes back,
// the Expose events are the event's: the fence is a property change on our
// own window, sent after the event, and the server sends every Expose it
// owes for what came before the fence ahead of the fence's notification.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace varnelle {

class ExposeWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  using Exposed = std::function<void(const QRegion& part)>;
  // Watches the X windows of the widget and of its top-level widget;
  // exposed gets the part in the widget's coordinates. Nothing when the
  // application does not run on X.
  static std::unique_ptr<ExposeWatch> Create(QWidget* widget, Exposed exposed);
  ~ExposeWatch() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ExposeWatch(xcb_connection_t* c, uint32_t fenceAtom, QWidget* widget, Exposed exposed);
  uint32_t TopWindow() const;
  uint32_t ViewWindow() const;
  bool IsOurPopup(uint32_t window) const;
  // Ignores Expose from now until a fence sent at the next turn of the
  // event loop comes back, so that it follows whatever this turn asks of
  // the server.
  void Settle();
  void SendFence();
  void Expose(uint32_t window, const QRect& rect, bool last);

  xcb_connection_t* c_;
  const uint32_t fenceAtom_;
  QWidget* widget_;
  Exposed exposed_;
  bool fenceQueued_ = false;
  uint32_t fencedWindow_ = 0;             // where the fences go
  int fencesOut_ = 0;                     // sent and not come back
  std::map<uint32_t, QRegion> exposing_;  // gathered until the last Expose of a series
};

}  // namespace varnelle
