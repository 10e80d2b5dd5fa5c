#pragma once
// The board's pixels on Wayland in a surface of our own, placed over the
// board's place in the main window (a subsurface of the window's surface
// that takes no input, so the pointer still reaches the window), from
// shared-memory buffers we fill ourselves: opaque XRGB8888, the layout of
// our picture, so a changed rectangle is a plain copy of its rows, and the
// compositor is told exactly which rectangles changed. Qt's backing store,
// which has alpha, clears each region before it is painted and copies the
// whole window into its next buffer every frame, is left out.
//
// A buffer the compositor may still read is never written: each show takes
// a buffer the compositor has released (there are at most three) and first
// brings it up to date with what changed since it was last shown.
// Anywhere but on Wayland Connect gives nothing and the view paints through
// Qt.

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

class QWindow;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace varnelle {

class WlPicture {
 public:
  // Nothing when the application does not run on Wayland or the compositor
  // lacks shared memory or subsurfaces.
  static std::unique_ptr<WlPicture> Connect();
  ~WlPicture();
  WlPicture(const WlPicture&) = delete;
  WlPicture& operator=(const WlPicture&) = delete;

  // A buffer of the given size, shown at the point at of the window (in its
  // surface's coordinates), to show the region changed: what must be drawn
  // into it is area (changed and whatever this buffer missed since it was
  // last shown). Rows are size.width() pixels apart. Nothing when the window
  // has no surface or no buffer can be had; then nothing is shown.
  uint32_t* Begin(QWindow* window, QPoint at, QSize size, const QRegion& changed, QRegion& area);
  // Shows the buffer Begin gave, with changed as the compositor's damage.
  void Commit(const QRegion& changed);

  struct Buffer;
  struct Globals;

 private:
  WlPicture(wl_display* display, wl_event_queue* queue, std::unique_ptr<Globals> globals);
  Buffer* FreeBuffer();
  void Place(wl_surface* parent, QPoint at);

  wl_display* display_;    // Qt's connection to the compositor
  wl_event_queue* queue_;  // our own, for the buffers' release events
  std::unique_ptr<Globals> globals_;
  wl_surface* surface_ = nullptr;  // ours
  wl_subsurface* subsurface_ = nullptr;
  wl_surface* parent_ = nullptr;  // the window's, which ours lies on
  QPoint at_;
  bool fresh_ = true;  // the surface shows none of our pixels yet
  QSize size_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  Buffer* current_ = nullptr;  // between Begin and Commit
};

}  // namespace varnelle
