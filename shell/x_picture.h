#pragma once
// The board's picture in memory the X server shares with us (the MIT-SHM
// extension). Showing a rectangle of it is one request: the server copies
// the pixels from our memory straight into the window, with no copy into
// Qt's backing store on the way, so a move that changes the whole board
// costs one copy less.
//
// It is used only where that copy is exact: an X server on this machine
// with shared memory, and a window whose pixels are 24-bit TrueColor
// 0x00RRGGBB in 32-bit little-endian words, the layout of our surface.
// Anywhere else Connect gives nothing and the view paints through Qt.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace varnelle {

// Qt's connection to the X server; nothing when the application does not
// run on X.
xcb_connection_t* QtConnection();

class XPicture : public QAbstractNativeEventFilter {
 public:
  // Nothing when the application does not run on X, or the server has no
  // shared memory, or pixels do not have the layout above.
  static std::unique_ptr<XPicture> Connect();
  ~XPicture() override;
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  // Room for width x height pixels the server can read, rows packed; the
  // old room is given up first. Nothing when the server cannot attach it
  // (a server on another machine, no shared memory left).
  uint32_t* Resize(int width, int height);

  // Whether the window (an X window id) can show our pixels as they are;
  // asked once per window.
  bool Suits(uint32_t window);
  // Shows the rectangles of the picture at the same places in the window,
  // without waiting: the server tells when it has read the pixels.
  void Put(uint32_t window, const std::vector<QRect>& rects);
  // Fills rectangles of the window with one colour.
  void Fill(uint32_t window, const QList<QRect>& rects, QRgb colour);
  // Whether the server may still be reading pixels it was asked to show,
  // anywhere or within r.
  bool Reading() const { return reading_; }
  bool Reading(const QRect& r) const;
  // Returns once the server has done every request sent: it has read the
  // pixels, so the game may draw into them again.
  void Sync();

  // Counts the server's word that it has read the pixels of a Put.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  XPicture(xcb_connection_t* c, uint8_t completionEvent);
  bool Connected() const;
  void ReleaseMemory();
  void MakeGc(uint32_t window);

  xcb_connection_t* c_;  // Qt's connection to the server
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  uint32_t segment_ = 0;
  uint32_t gc_ = 0;
  uint32_t suitedWindow_ = 0;
  uint8_t depth_ = 0;
  uint8_t completionEvent_ = 0;  // the event the server sends when it has read
  // The request number of the last Put, whose word is awaited while
  // reading_; the server handles requests in order, so that word is word
  // of every Put before it.
  uint16_t lastPut_ = 0;
  bool reading_ = false;
  std::vector<QRect> read_;  // what it may be reading
};

}  // namespace varnelle
