#pragma once
// The frame around the board, the status panel with the face and the LED
// counters, the full repaints and the scale items.
//
// The picture is 10 W + 30 by 11 H + 55 unscaled pixels (W x H the board):
//
//   y 0    panel top       corner | top edge (stretched)         | corner
//   y 11   panel middle    edge   | time  ...  face  ...  mines  | edge    22 high
//   y 33   board top       corner | top edge (stretched)         | corner
//   y 44   row r (11 high) filler | cells of the row             | filler
//   ...
//   11H+44 board bottom    corner | bottom edge (stretched)      | corner
//
// Left pieces sit at x 0, right pieces at x 10 W + 10, both 20 wide; the
// middle spans x 20 to 10 W + 10. The corner and filler pieces depend on the
// orientation of the board's outermost cells.

#include <array>
#include <cstdint>
#include <span>

#include "render/renderer.h"
#include "render/sprite_sheet.h"
#include "rules/board.h"
#include "rules/game.h"
#include "rules/geometry.h"

namespace varnelle {

// A frame piece and where it goes, in unscaled picture pixels.
struct PiecePlacement {
  FramePiece piece;
  PixelRect dest;
};

struct FrameLayout {
  PiecePlacement panelTopLeft;
  PiecePlacement panelTopEdge;
  PiecePlacement panelTopRight;
  PiecePlacement panelLeftEdge;
  PiecePlacement panelMiddle;
  PiecePlacement panelRightEdge;
  PiecePlacement boardTopLeft;
  PiecePlacement boardTopEdge;
  PiecePlacement boardTopRight;
  PiecePlacement boardBottomEdge;
  PiecePlacement boardBottomLeft;
  PiecePlacement boardBottomRight;
};

FrameLayout LayoutOf(const Board& board);
// The twelve pieces in drawing order: the first kPiecesBeforeFace come
// before the face, the others after it.
inline constexpr size_t kPiecesBeforeFace = 5;
std::array<PiecePlacement, 12> FramePieces(const FrameLayout& layout);
// The pieces beside row r, matching the orientation of its first and last
// cell.
PiecePlacement LeftFiller(const Board& board, int16_t row);
PiecePlacement RightFiller(const Board& board, int16_t row);

// Where the face and the LED digits go, unscaled.
PixelRect FacePosition(const Board& board);
// Digit positions: [0] hundreds, [1] tens, [2] units.
std::array<int, 3> TimeDigitX();
std::array<int, 3> MinesDigitX(const Board& board);
inline constexpr int kDigitTop = kTopMargin + 2 - 33;

// Draws the whole window (shown at once, also from a kept picture).
void RepaintWindow(Game& game, Renderer& renderer);

// The panel's middle band, the face and the counters, drawn over what the
// panel shows (the top band and the frame are left alone).
void RepaintStatusPanel(Game& game, Renderer& renderer);

// Draws FaceState 1..5; any other value draws nothing (a step-by-step
// refresh happens in every case).
void DrawFace(Game& game, Renderer& renderer, int16_t face);

// The LED counters: the last three digits of ElapsedTime and MinesLeft
// (nothing without LED counters).
void DrawCounters(Game& game, Renderer& renderer);

// Digit n (1 units, 2 tens, 3 hundreds) of value; digits beyond the length
// of a non-negative number are 0; a negative value gives negative digits.
int16_t DecimalDigit(int16_t value, int16_t n);

// Paints the fresh, all-closed board with frame and smile, and shows it.
void PaintNewBoard(Game& game, Renderer& renderer);

// The scale items, scale 1, 2 or 3: resizes and repaints, keeping the game
// (Traits().scaleKeepsGame), or starts a new game at the new scale.
void ChooseScale(Game& game, Renderer& renderer, int scale);

// F5: the manual refresh.
void ManualRefresh(Game& game, Renderer& renderer);

// The window system asks for a repaint: a kept picture is simply shown
// again; a window drawn directly is repainted with automatic refresh, and
// without it its content is lost and shows the plain background until the
// next full repaint.
void WindowExposed(Game& game, Renderer& renderer);
// The same for the parts of the window that were hidden (covered by
// another window) while the rest stayed on screen: edition A without
// automatic refresh loses only those parts.
void PartsExposed(Game& game, Renderer& renderer, std::span<const PixelRect> parts);

}  // namespace varnelle
