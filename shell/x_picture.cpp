/*
 * Copies a picture from a shared-memory segment into an X window, without sending the pixels over
 * the connection. Connect accepts only a server whose pixel layout matches ours; Resize then
 * provides the memory to draw in, and Suits must accept a window before Put, which uses the depth
 * it stored. Put records the rectangles the server may still be reading, and Reading reports them
 * until the completion event arrives through Qt's native event filter or Sync waits for the
 * server. Replacing the memory forgets that state.
 */
#include "shell/x_picture.h"

#include <QtGui/qguiapplication_platform.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace varnelle {

namespace {

// Frees what an xcb reply call returned when the scope ends.
template <typename T>
struct Reply {
  T* p;
  explicit Reply(T* reply) : p(reply) {}
  ~Reply() { std::free(p); }
  // A copy would free the same reply twice.
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// 24-bit pixels travel as 32-bit words, lowest byte first: our layout.
bool PixelsAreOurs(const xcb_setup_t* setup) {
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    // The first format of depth 24 decides; a server that packs such pixels into 24 bits is
    // refused.
    if (f.data->depth == 24) return f.data->bits_per_pixel == 32;
  }
  return false;
}

// The visual's pixel is 0x00RRGGBB.
bool IsOurVisual(const xcb_setup_t* setup, xcb_window_t root, xcb_visualid_t visual,
                 uint8_t depth) {
  if (depth != 24) return false;
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
    if (s.data->root != root) continue;
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
      if (d.data->depth != depth) continue;
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        // With these masks 0x00FF8000 is red 255, green 128, blue 0, just as in our memory.
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000u &&
               v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
      }
    }
  }
  return false;
}

}  // namespace

xcb_connection_t* QtConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::unique_ptr<XPicture> XPicture::Connect() {
  xcb_connection_t* c = QtConnection();
  if (!c || xcb_connection_has_error(c)) return nullptr;
  // This reply belongs to xcb's own cache and must not be freed, so it is not wrapped in Reply.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return nullptr;
  Reply version(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
  if (!version || !PixelsAreOurs(xcb_get_setup(c))) return nullptr;
  // The server assigns extension event numbers at run time, so the completion event's code is
  // computed from the extension's base.
  return std::unique_ptr<XPicture>(new XPicture(c, shm->first_event + XCB_SHM_COMPLETION));
}

XPicture::XPicture(xcb_connection_t* c, uint8_t completionEvent)
    : c_(c), completionEvent_(completionEvent) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

XPicture::~XPicture() {
  // The application object may already be gone when the picture is destroyed.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  ReleaseMemory();
  if (gc_ != 0 && Connected()) xcb_free_gc(c_, gc_);
  if (Connected()) xcb_flush(c_);
}

// After the application has closed its connection only our side is left.
bool XPicture::Connected() const { return QtConnection() == c_; }

void XPicture::ReleaseMemory() {
  // The server handles the detach after every earlier request, and keeps
  // its own mapping until then.
  if (segment_ != 0 && Connected()) xcb_shm_detach(c_, segment_);
  if (memory_) shmdt(memory_);
  memory_ = nullptr;
  segment_ = 0;
  width_ = height_ = 0;
  reading_ = false;  // the next memory is new to the server
}

uint32_t* XPicture::Resize(int width, int height) {
  ReleaseMemory();
  // At least one pixel, because a segment of zero bytes cannot be created. 640 by 480 takes
  // 1228800 bytes. The old memory is already released, so a failure from here on leaves none, and
  // Put does nothing.
  const size_t bytes = static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(c_);
  // The checked attach waits for the server's answer. A server on another machine cannot reach our
  // memory and is found out here, before any picture is put.
  xcb_generic_error_t* error =
      xcb_request_check(c_, xcb_shm_attach_checked(c_, segment, id, /*read_only=*/1));
  // Once the server holds it, the segment goes when both sides let go,
  // even if this process is killed.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    std::free(error);
    shmdt(memory);
    return nullptr;
  }
  memory_ = memory;
  segment_ = segment;
  width_ = width;
  height_ = height;
  return static_cast<uint32_t*>(memory_);
}

bool XPicture::Suits(uint32_t window) {
  // Only an acceptance is remembered, and for one window; a refused window is asked about again.
  if (window == suitedWindow_ && window != 0) return true;
  xcb_connection_t* c = c_;
  // Both questions go out before either answer is awaited: one round trip.
  const auto geometryAsked = xcb_get_geometry(c, window);
  const auto attributesAsked = xcb_get_window_attributes(c, window);
  Reply geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
  Reply attributes(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  // A reply is null when its request failed, for instance because the window no longer exists.
  if (!geometry || !attributes ||
      !IsOurVisual(xcb_get_setup(c), geometry->root, attributes->visual, geometry->depth)) {
    return false;
  }
  depth_ = geometry->depth;
  suitedWindow_ = window;
  return true;
}

void XPicture::MakeGc(uint32_t window) {
  // X lets a graphics context serve other windows of the same root and depth, so it is created
  // once, for the first window drawn to.
  if (gc_ != 0) return;
  gc_ = xcb_generate_id(c_);
  // No exposure events for our copies: Qt would take them for damage.
  const uint32_t noExposures = 0;
  xcb_create_gc(c_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

void XPicture::Put(uint32_t window, const std::vector<QRect>& rects) {
  if (!memory_) return;
  std::vector<QRect> shown;
  for (const QRect& r : rects) {
    // The server rejects a source rectangle that reaches outside the image. In a 100 by 100
    // picture, one of 20 by 20 at (90, 90) shrinks to 10 by 10.
    const QRect s = r.intersected(QRect(0, 0, width_, height_));
    if (!s.isEmpty()) shown.push_back(s);
  }
  // With no put there would be no completion event, and reading_ would stay set.
  if (shown.empty()) return;
  MakeGc(window);
  for (size_t i = 0; i < shown.size(); ++i) {
    const QRect& r = shown[i];
    const bool last = i + 1 == shown.size();
    const xcb_void_cookie_t put = xcb_shm_put_image(
        c_, window, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_),
        static_cast<uint16_t>(r.x()), static_cast<uint16_t>(r.y()),
        static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()),
        static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
        /*send_event=*/last ? 1 : 0, segment_, 0);
    // Requests are handled in order, so the completion of the last put covers the earlier ones.
    // Events carry only the low 16 bits of the sequence number: request 65541 is kept as 5.
    if (last) lastPut_ = static_cast<uint16_t>(put.sequence);
  }
  // While an earlier put is outstanding its rectangles stay listed, since only the newest
  // completion clears the state.
  if (!reading_) read_.clear();
  read_.insert(read_.end(), shown.begin(), shown.end());
  reading_ = true;
  xcb_flush(c_);
}

bool XPicture::Reading(const QRect& r) const {
  if (!reading_) return false;
  for (const QRect& p : read_) {
    if (p.intersects(r)) return true;
  }
  return false;
}

bool XPicture::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The mask drops the top bit, which marks events sent by another client.
  if ((event->response_type & 0x7F) != completionEvent_) return false;
  const auto* done = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
  // A late completion for a segment released since then says nothing about the current memory.
  if (done->shmseg != segment_) return false;
  // After puts 10 and 14 the event for 10 is consumed but changes nothing; the one for 14 ends the
  // reading.
  if (done->sequence == lastPut_) reading_ = false;
  return true;
}

void XPicture::Fill(uint32_t window, const QList<QRect>& rects, QRgb colour) {
  if (rects.isEmpty()) return;
  MakeGc(window);
  // Drops the alpha byte: 0xFF336699 becomes 0x00336699.
  const uint32_t pixel = colour & 0xFFFFFFu;
  xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel);
  QList<xcb_rectangle_t> boxes;
  boxes.reserve(rects.size());
  for (const QRect& r : rects) {
    boxes.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                     static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
  }
  // Not flushed here; the fill goes out with the connection's next flush.
  xcb_poly_fill_rectangle(c_, window, gc_, static_cast<uint32_t>(boxes.size()), boxes.data());
}

void XPicture::Sync() {
  // The focus itself is of no interest. The server answers requests in order, so by the time this
  // reply arrives it has finished every earlier put.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  reading_ = false;
}

}  // namespace varnelle
