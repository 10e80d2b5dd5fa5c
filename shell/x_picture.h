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

#include <QList>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace varnelle {

// Qt's connection to the X server; nothing when the application does not
// run on X.
xcb_connection_t* QtConnection();

class XPicture {
 public:
  // Nothing when the application does not run on X, or the server has no
  // shared memory, or pixels do not have the layout above.
  static std::unique_ptr<XPicture> Connect();
  ~XPicture();
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  // Room for width x height pixels the server can read, rows packed; the
  // old room is given up first. Nothing when the server cannot attach it
  // (a server on another machine, no shared memory left).
  uint32_t* Resize(int width, int height);

  // Whether the window (an X window id) can show our pixels as they are;
  // asked once per window.
  bool Suits(uint32_t window);
  // Shows the rectangle r of the picture at the same place in the window.
  void Put(uint32_t window, const QRect& r);
  // Fills rectangles of the window with one colour.
  void Fill(uint32_t window, const QList<QRect>& rects, QRgb colour);
  // Returns once the server has done every request sent: it has read the
  // pixels, so the game may draw into them again.
  void Sync();

 private:
  explicit XPicture(xcb_connection_t* c) : c_(c) {}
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
};

}  // namespace varnelle
