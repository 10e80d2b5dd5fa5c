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
//
// The picture itself may live in one of the buffers (its home): a full
// paint is drawn straight into a released buffer (Renew), which is then
// shown as it is, with no copy. Before the picture is next written while
// the compositor may read its home, it moves to a released buffer, which
// first catches up from the home on what it missed (Writable).
// Anywhere but on Wayland Connect gives nothing and the view paints through
// Qt.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <algorithm>
#include <cstddef>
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

// The rectangle r of one picture of 32-bit pixels into the same place of
// another, row by row; each picture's rows lie its stride pixels apart.
inline void CopyRect(const uint32_t* from, int fromStride, uint32_t* into, int intoStride,
                     const QRect& r) {
  for (int row = r.top(); row <= r.bottom(); ++row) {
    std::copy_n(from + static_cast<size_t>(row) * fromStride + r.left(), r.width(),
                into + static_cast<size_t>(row) * intoStride + r.left());
  }
}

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

  // The picture's home: a buffer of size, which the compositor does not
  // read, its content left as it is (the whole picture is drawn anew into
  // it). Nothing when none can be had; the picture then stays where it is.
  uint32_t* Renew(QSize size);
  // The home's pixels, or nothing while the picture lives elsewhere.
  uint32_t* Home() const;
  // Whether the compositor may read the home.
  bool HomeShown() const;
  // Where the picture may be written: the home, or when the compositor may
  // read it, a released buffer brought up to date from it, which becomes
  // the home. Nothing when no buffer can be had.
  uint32_t* Writable();
  // Shows the home as it is, with changed as the damage. False when the
  // window has no surface; nothing is shown then.
  bool ShowHome(QWindow* window, QPoint at, const QRegion& changed);
  // The picture lives elsewhere from now on, with the pixels of its home.
  void Leave() { home_ = nullptr; }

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
  Buffer* home_ = nullptr;     // where the picture lives, if in a buffer
};

}  // namespace varnelle
