#pragma once
// Shows the game's pixel surface 1:1, with no smoothing; on a screen with a
// device pixel ratio above 1 each pixel becomes a whole block of screen
// pixels. Pointer presses and releases go to the callbacks, and so do the
// keys of keyboard play. The keyboard cursor's outline is drawn over the
// picture when the view paints, never into the picture itself.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "input/keyboard.h"
#include "input/pointer.h"
#include "shell/board_accessible.h"

namespace varnelle {

// The keyboard cursor's colour.
inline constexpr QRgb kCursorColour = 0xFFFF8000;

class BoardView : public QWidget {
 public:
  explicit BoardView(QWidget* parent);

  // Copies the rectangle (x, y, w, h) of the surface into the shown picture
  // and paints it at once, before returning.
  void Present(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int w,
               int h);
  const QImage& Picture() const { return picture_; }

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
  void SpeechMayHaveChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Press(QMouseEvent* event);
  void DrawCursor(QPainter& painter, const QRect& area) const;
  QImage picture_;
  std::optional<CursorOutline> cursor_;
  BoardSpeech spoken_;
};

}  // namespace varnelle
