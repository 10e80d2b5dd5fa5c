#pragma once
// Shows the game's pixel surface 1:1, with no smoothing; on a screen with a
// device pixel ratio above 1 each pixel becomes a whole block of screen
// pixels. Pointer presses and releases go to the callbacks, and so do the
// keys of keyboard play. The keyboard cursor's outline is drawn over the
// picture when the view paints, never into the picture itself.
//
// The view owns the memory the game's surface draws into (see Storage), so
// the picture exists once in our process, plus the window system's backing
// store. On an X server of this machine that memory is shared with the
// server (XPicture) and, after the window's first frame, the view paints on
// screen itself: the server copies the changed pixels straight into the
// board's own window, and the board takes no room in Qt's backing store.
// On Wayland the view, after the window's first frame, copies the changed
// pixels into the buffers of a surface of its own over the board's place
// (WlPicture), and Qt's backing store no longer paints the board; a full
// paint is drawn straight into such a buffer and shown with no copy, and
// the picture moves on to another buffer before it is next written.
// A present adds its rectangle to the damage of the running event; when the
// event loop runs again the damage goes to the screen at once (to Qt as one
// update when Qt paints), exactly the changed rectangles, so a move that
// changes many cells costs one paint. The server's copy of the pixels and
// the game's next event overlap: only drawing waits for the server, and
// only while it has not read what it was last asked to show.
// Everything runs on one thread and the game makes every drawing visible
// before it returns to the event loop (edition B refreshes before every
// handler ends and before every modal window), so a paint never shows a
// drawing the game has not presented yet.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "input/keyboard.h"
#include "input/pointer.h"
#include "shell/board_accessible.h"
#include "shell/damage.h"
#include "shell/wl_picture.h"
#include "shell/x_picture.h"

namespace varnelle {

// The keyboard cursor's two colours: a dark band next to the triangle inside
// a light one, so that one of them stands out on every look (black is
// 11.5:1 against silver and 5.3:1 against grey).
inline constexpr QRgb kCursorColour = 0xFFFF8000;
inline constexpr QRgb kCursorDarkColour = 0xFF000000;

class BoardView : public QWidget {
 public:
  explicit BoardView(QWidget* parent);

  // Room for a surface of width x height pixels (0x00RRGGBB, rows packed):
  // the memory the view shows. Valid until the next call.
  uint32_t* Storage(int width, int height);
  // Room of the picture's size for a paint that writes every pixel before
  // it reads one: on Wayland a buffer of the board's surface, which is then
  // shown with no copy; elsewhere Storage's.
  uint32_t* FreshStorage(int width, int height);
  // Where the picture lives now: a write (BeforeDrawing) may move it.
  uint32_t* Pixels() const { return data_; }
  // The game is about to draw into the rectangle r of Storage: returns once
  // the X server has read the pixels there it was asked to show, at once
  // when it has or was asked to show none there. On Wayland, a picture
  // that lives in a buffer the compositor may read moves to another first.
  void BeforeDrawing(const QRect& r);
  // Adds the rectangle (x, y, w, h) of the surface to what the next paint
  // shows. A surface that does not live in Storage is copied in first.
  void Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int w,
               int h);
  // The rectangle r of Storage holds what the running event will present
  // there: on an X server that shares our memory it is shown now, so the
  // server copies it while the game draws the rest, and the event's damage
  // leaves it out while nothing is drawn there again.
  void Ready(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, const QRect& r);
  // Rows above bottom of Storage are drawn: on an X server that shares our
  // memory, what changed there is shown now, a sizeable part at a time, so
  // the server copies it while the game draws the rows below.
  void RowsDrawn(int bottom);
  const QImage& Picture() const {
    FinishDrawing();
    return picture_;
  }
  // Has the drawing that waits in the storage done before the pixels are
  // read (the game draws a move's cells together, in memory order).
  std::function<void()> finishDrawing;
  // Whether the view paints on screen itself, from memory the X server
  // shares or into its own Wayland surface, rather than through Qt.
  bool PaintsOnScreen() const { return painting_ == Painting::OnScreen; }
  // Whether the X server may still be reading pixels the view asked it to
  // show: until its word comes through the event loop, or BeforeDrawing.
  bool ServerReading() const { return x_ && x_->Reading(); }

  std::function<void(Button, Modifiers, QPointF)> onPress;
  std::function<void()> onRelease;
  std::function<void(KeyCommand)> onKey;

  // The keyboard cursor: the cell's box in the view's coordinates, its
  // orientation and the scale (the outline's width); nullopt hides it.
  struct CursorOutline {
    QRect box;
    bool apexUp = false;
    int scale = 1;
    bool operator==(const CursorOutline&) const = default;
    // What the outline covers: the box and a band of two scaled pixels.
    QRect Area() const { return box.adjusted(-2 * scale, -2 * scale, 2 * scale, 2 * scale); }
  };
  void SetCursorOutline(std::optional<CursorOutline> outline);
  const std::optional<CursorOutline>& cursorOutline() const { return cursor_; }

  // What screen readers are told; the window supplies it. After anything
  // that may have changed it, SpeechMayHaveChanged announces the change.
  std::function<BoardSpeech()> describe;
  BoardSpeech Speech() const { return describe ? describe() : BoardSpeech{}; }
  std::function<CellSpeech(int row, int column)> describeCell;
  CellSpeech Cell(int row, int column) const {
    return describeCell ? describeCell(row, column) : CellSpeech{};
  }
  void SpeechMayHaveChanged();
  // What changed under the cursor at the last change, in words (ChangeNews).
  const QString& News() const { return news_; }

 protected:
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Press(QMouseEvent* event);
  void FinishDrawing() const {
    if (finishDrawing) finishDrawing();
  }
  // The cursor's bands within area: the inner dark one and the outer light one.
  std::pair<QRegion, QRegion> CursorBands(const QRect& area) const;
  // Paints the cursor's bands within area through fill(region, colour): the
  // one painting of the cursor, through Qt and on screen alike.
  void PaintCursor(const QRect& area, const std::function<void(const QRegion&, QRgb)>& fill) const;
  void PaintOnScreen(const std::vector<QRect>& rects);
  void PaintOnWayland(const QRegion& region);
  // The picture out of the buffer the compositor may read, into another
  // (or, when none can be had, into the view's own memory).
  void MoveHome();
  // The picture out of the Wayland buffers, into the view's own memory.
  void LeaveHome();
  void Wrap();
  void LeaveScreen();
  void GoOnScreen();

  void UpdateDamage();
  // Whether the view shows its picture from the memory it shares with the
  // X server now.
  bool OnX();
  // Puts what Ready was given and has not sent yet.
  void SendReady();
  void Repaint(const QRegion& region);
  std::unique_ptr<XPicture> x_;    // the picture's memory, shared with the X server
  std::unique_ptr<WlPicture> wl_;  // the board's own buffers on Wayland
  // Through Qt until the first paint has queued GoOnScreen; through Qt for
  // good when the server shares no memory (x_ is null) or cannot show our
  // pixels (x_ keeps the picture until it is next resized).
  enum class Painting { ThroughQt, GoingOnScreen, OnScreen, QtForGood };
  Painting painting_ = Painting::QtForGood;
  // The picture otherwise; on Wayland kept while the picture lives in a
  // buffer of the board's surface (after a full paint), for when it leaves.
  std::unique_ptr<uint32_t[]> pixels_;
  uint32_t* data_ = nullptr;
  Damage damage_;       // what changed since the last update
  QRegion sent_;        // shown by Ready and not drawn into since, until the update
  QRect ready_;         // given to Ready and not sent yet
  int rowsLooked_ = 0;  // the rows drawn when RowsDrawn last looked at the damage
  bool updateQueued_ = false;
  // Wraps data_ without owning it. The top byte is 0 (RGB32); a paint
  // into a buffer with alpha makes it opaque there.
  QImage picture_;
  std::optional<CursorOutline> cursor_;
  BoardSpeech spoken_;
  QString news_;
};

}  // namespace varnelle
