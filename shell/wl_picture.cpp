/*
 * Shows a picture on Wayland by filling shared-memory buffers and attaching them to a subsurface
 * of the window. Connect binds the compositor's objects on a private event queue. Pixels then take
 * one of two routes: Begin hands out a buffer to draw in and Commit shows it, or the picture lives
 * in a home buffer, obtained from Renew or Writable and shown by ShowHome, which ends in Commit
 * too. Both routes draw on FreeBuffer and Place, and share each buffer's busy flag and stale
 * region, which decide what may be written and what must be redrawn.
 */
#include "shell/wl_picture.h"

#include <fcntl.h>
#include <qpa/qplatformnativeinterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace varnelle {

// Filled by OnGlobal through a raw pointer, so it sits behind a unique_ptr whose target keeps its
// address. Its proxies must be destroyed before the queue they belong to.
struct WlPicture::Globals {
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  ~Globals() {
    if (subcompositor) wl_subcompositor_destroy(subcompositor);
    if (compositor) wl_compositor_destroy(compositor);
    if (shm) wl_shm_destroy(shm);
    if (registry) wl_registry_destroy(registry);
  }
};

// Its address is the release listener's data, so buffers_ holds pointers: the vector may grow
// without moving a Buffer.
struct WlPicture::Buffer {
  wl_buffer* buffer = nullptr;
  void* memory = nullptr;
  size_t bytes = 0;
  bool busy = false;  // attached and not yet released by the compositor
  QRegion stale;      // what changed since this buffer was last shown
  ~Buffer() {
    if (buffer) wl_buffer_destroy(buffer);
    if (memory) munmap(memory, bytes);
  }
};

namespace {

wl_display* QtDisplay() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                : nullptr;
}

// A window has no handle until its platform window exists; the null result makes Begin and
// ShowHome give up.
wl_surface* SurfaceOf(QWindow* window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native || !window || !window->handle()) return nullptr;
  return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

template <typename T>
void Bind(wl_registry* registry, uint32_t name, const char* interface, uint32_t version,
          const wl_interface& wanted, uint32_t wantedVersion, T*& into) {
  // Binds at exactly the wanted version, even when more is offered: a compositor at version 6 is
  // bound at 4, one at version 3 is skipped and Connect then fails. Once a pointer is set, a
  // second announcement of the same interface is ignored.
  if (into == nullptr && std::strcmp(interface, wanted.name) == 0 && version >= wantedVersion) {
    into = static_cast<T*>(wl_registry_bind(registry, name, &wanted, wantedVersion));
  }
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* g = static_cast<WlPicture::Globals*>(data);
  Bind(registry, name, interface, version, wl_shm_interface, 1, g->shm);
  // Version 4 has damage in buffer coordinates.
  Bind(registry, name, interface, version, wl_compositor_interface, 4, g->compositor);
  Bind(registry, name, interface, version, wl_subcompositor_interface, 1, g->subcompositor);
}
// Has nothing to do, but libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Runs only while our queue is dispatched, which after Connect happens in FreeBuffer. Until then
// busy, and so HomeShown, may still be true for a buffer the compositor has already let go.
void OnRelease(void* data, wl_buffer*) { static_cast<WlPicture::Buffer*>(data)->busy = false; }
constexpr wl_buffer_listener kBufferListener = {OnRelease};

}  // namespace

std::unique_ptr<WlPicture> WlPicture::Connect() {
  wl_display* display = QtDisplay();
  if (display == nullptr) return nullptr;
  // Our objects live on a queue of their own, so Qt never dispatches their
  // events and we never dispatch Qt's.
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  // The registry is created through the wrapper and so is on our queue from birth; moving it
  // afterwards could let Qt dispatch its first events. Objects made from it inherit the queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  auto globals = std::make_unique<Globals>();
  globals->registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(globals->registry, &kRegistryListener, globals.get());
  // One round trip is enough: the announcements of the existing globals arrive before the reply to
  // the sync.
  wl_display_roundtrip_queue(display, queue);
  if (!globals->shm || !globals->compositor || !globals->subcompositor) {
    globals.reset();
    wl_event_queue_destroy(queue);
    return nullptr;
  }
  return std::unique_ptr<WlPicture>(new WlPicture(display, queue, std::move(globals)));
}

WlPicture::WlPicture(wl_display* display, wl_event_queue* queue, std::unique_ptr<Globals> globals)
    : display_(display), queue_(queue), globals_(std::move(globals)) {}

// The order matters: the subsurface goes before its surface, the flush sends the destroy requests,
// and the queue goes last, when no proxy uses it. The display is Qt's and stays open.
WlPicture::~WlPicture() {
  buffers_.clear();
  if (subsurface_) wl_subsurface_destroy(subsurface_);
  if (surface_) wl_surface_destroy(surface_);
  globals_.reset();
  wl_display_flush(display_);
  wl_event_queue_destroy(queue_);
}

// A released buffer, a new one while there are fewer than three, or else
// the first one released while we wait.
WlPicture::Buffer* WlPicture::FreeBuffer() {
  // Handles releases that have already been read from the connection, without blocking.
  wl_display_dispatch_queue_pending(display_, queue_);
  for (int wait = 0;; ++wait) {
    for (auto& b : buffers_) {
      if (!b->busy) return b.get();
    }
    if (buffers_.size() < 3) break;
    // Gives up after 100 round trips without a release, or at once on a connection error, so a
    // compositor that holds on to all three buffers cannot hang the caller for good.
    if (wait == 100 || wl_display_roundtrip_queue(display_, queue_) < 0) return nullptr;
  }
  auto b = std::make_unique<Buffer>();
  // Needs size_ set beforehand. For 800 by 600 the stride is 3200 bytes and the buffer 1920000.
  const int stride = size_.width() * 4;
  b->bytes = static_cast<size_t>(stride) * size_.height();
  const int fd = memfd_create("board", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(b->bytes)) == 0) {
    void* memory = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory != MAP_FAILED) {
      b->memory = memory;
      wl_shm_pool* pool = wl_shm_create_pool(globals_->shm, fd, static_cast<int32_t>(b->bytes));
      b->buffer = wl_shm_pool_create_buffer(pool, 0, size_.width(), size_.height(), stride,
                                            WL_SHM_FORMAT_XRGB8888);
      wl_shm_pool_destroy(pool);
    }
  }
  // The mapping and the pool hold the memory by themselves, so the descriptor can go on success
  // and failure alike.
  close(fd);
  if (b->buffer == nullptr) return nullptr;
  wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
  b->stale = QRegion(0, 0, size_.width(), size_.height());
  buffers_.push_back(std::move(b));
  return buffers_.back().get();
}

// Our surface on the window's, at the point at. A new surface of the window
// (Qt makes one each time the window is shown) gets a new subsurface; a
// move takes effect when the window's surface commits, which it does here.
void WlPicture::Place(wl_surface* parent, QPoint at) {
  if (parent != parent_) {
    // A surface can have only one subsurface at a time, so the old one goes first; surface_ itself
    // is kept for the new parent.
    if (subsurface_) wl_subsurface_destroy(subsurface_);
    if (surface_ == nullptr) {
      surface_ = wl_compositor_create_surface(globals_->compositor);
      // The pointer goes through to the window, which hands it to the view.
      wl_region* none = wl_compositor_create_region(globals_->compositor);
      wl_surface_set_input_region(surface_, none);
      wl_region_destroy(none);
    }
    subsurface_ = wl_subcompositor_get_subsurface(globals_->subcompositor, surface_, parent);
    // Desynchronised, our commits show at once instead of waiting for the window's next commit.
    wl_subsurface_set_desync(subsurface_);
    parent_ = parent;
    // Makes the test below send the position and commit the parent even when the point is the same
    // as before.
    at_ = QPoint(-1, -1);
    fresh_ = true;
    for (auto& b : buffers_) {
      if (b.get() != home_) b->stale = QRegion(0, 0, size_.width(), size_.height());
    }
  }
  if (at != at_) {
    wl_subsurface_set_position(subsurface_, at.x(), at.y());
    wl_surface_commit(parent_);
    at_ = at;
  }
}

uint32_t* WlPicture::Begin(QWindow* window, QPoint at, QSize size, const QRegion& changed,
                           QRegion& area) {
  current_ = nullptr;
  wl_surface* parent = SurfaceOf(window);
  if (parent == nullptr || size.isEmpty()) return nullptr;
  if (size != size_) {
    // home_ points into buffers_, so it is cleared before they are destroyed.
    home_ = nullptr;
    buffers_.clear();
    size_ = size;
    fresh_ = true;
  }
  Place(parent, at);
  current_ = FreeBuffer();
  if (current_ == nullptr) return nullptr;
  // With the top-left corner stale and the bottom-right one changed, both are returned, since the
  // buffer still holds an older frame.
  area = (current_->stale | changed) & QRect(QPoint(0, 0), size_);
  return static_cast<uint32_t*>(current_->memory);
}

void WlPicture::Commit(const QRegion& changed) {
  if (current_ == nullptr) return;
  // The shown buffer is now complete and each other one misses this change too. If A is shown with
  // change r1 and then B with r2, A is left with r2 stale and B with nothing.
  for (auto& b : buffers_) b->stale = b.get() == current_ ? QRegion() : b->stale | changed;
  current_->busy = true;
  wl_surface_attach(surface_, current_->buffer, 0, 0);
  const QRegion damage = fresh_ ? QRegion(0, 0, size_.width(), size_.height()) : changed;
  fresh_ = false;
  for (const QRect& r : damage)
    wl_surface_damage_buffer(surface_, r.x(), r.y(), r.width(), r.height());
  wl_surface_commit(surface_);
  wl_display_flush(display_);
  current_ = nullptr;
}

uint32_t* WlPicture::Renew(QSize size) {
  // A home of another size stays until the picture leaves it.
  if (size.isEmpty() || (home_ && size != size_)) return nullptr;
  // A size change gets here only without a home, so clearing the buffers leaves no dangling home_.
  if (size != size_) {
    buffers_.clear();
    size_ = size;
    fresh_ = true;
  }
  Buffer* b = home_ && !home_->busy ? home_ : FreeBuffer();
  if (b == nullptr) return nullptr;
  // Every other buffer misses the new picture, wherever it differs.
  for (auto& other : buffers_) other->stale = QRegion(0, 0, size_.width(), size_.height());
  // Counts as up to date before anything is drawn, so the caller must fill the whole buffer.
  b->stale = QRegion();
  home_ = b;
  return static_cast<uint32_t*>(b->memory);
}

uint32_t* WlPicture::Home() const {
  return home_ ? static_cast<uint32_t*>(home_->memory) : nullptr;
}

// The compositor keeps the last buffer shown until another replaces it, so
// a shown home is not released while it stays the home.
bool WlPicture::HomeShown() const { return home_ != nullptr && home_->busy; }

uint32_t* WlPicture::Writable() {
  if (!HomeShown()) return Home();
  // May return the home itself if its release comes in during this call; home_ then does not
  // change.
  Buffer* to = FreeBuffer();
  if (to == nullptr) return nullptr;
  const auto* from = static_cast<const uint32_t*>(home_->memory);
  auto* into = static_cast<uint32_t*>(to->memory);
  // Copies only what this buffer missed. What the caller writes next reaches the other buffers'
  // stale regions through the changed region given to ShowHome, which must therefore cover it.
  for (const QRect& r : to->stale) CopyRect(from, size_.width(), into, size_.width(), r);
  to->stale = QRegion();
  home_ = to;
  return into;
}

bool WlPicture::ShowHome(QWindow* window, QPoint at, const QRegion& changed) {
  wl_surface* parent = SurfaceOf(window);
  // Also refuses without a home, or while the home is still busy from an earlier show.
  if (home_ == nullptr || home_->busy || parent == nullptr) return false;
  Place(parent, at);
  current_ = home_;
  Commit(changed);
  return true;
}

}  // namespace varnelle
