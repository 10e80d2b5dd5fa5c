/*
 * Turns key commands into cursor moves or into pointer clicks made up for the cursor's cell.
 * RunKeyCommand first fits the caller's KeyCursor to the current board, then either moves it or
 * sends the point from CellPoint through PointerPress and PointerRelease, so keys obey the same
 * rules as the mouse. That depends on HitTest mapping the point back to the same cell.
 */
#include "input/keyboard.h"

#include <algorithm>

#include "input/hit_test.h"
#include "input/pointer.h"
#include "rules/geometry.h"

namespace varnelle {

// Cells are numbered row by row, so the column tests stop a move from wrapping: on a board 10
// wide, Left from cell 10 stays there instead of reaching 9, and Down from 12 gives 22.
int16_t MoveCursor(const Board& board, int16_t cell, CursorMove move) {
  if (cell < 0 || cell >= board.CellCount) return cell;
  const int column = ColumnOf(board, cell);
  const int row = RowOf(board, cell);
  switch (move) {
    case CursorMove::Left:
      return column > 0 ? static_cast<int16_t>(cell - 1) : cell;
    case CursorMove::Right:
      return column < board.BoardWidth - 1 ? static_cast<int16_t>(cell + 1) : cell;
    case CursorMove::Up:
      return row > 0 ? static_cast<int16_t>(cell - board.BoardWidth) : cell;
    case CursorMove::Down:
      return row < board.BoardHeight - 1 ? static_cast<int16_t>(cell + board.BoardWidth) : cell;
  }
  return cell;
}

int16_t CursorCell(const Game& game, const KeyCursor& cursor) {
  const Board& b = game.board;
  // Column 14 on a board 10 wide becomes 9. The inner max keeps the upper bound from falling below
  // 0, where std::clamp is undefined.
  const int column = std::clamp<int>(cursor.column, 0, std::max(0, b.BoardWidth - 1));
  const int row = std::clamp<int>(cursor.row, 0, std::max(0, b.BoardHeight - 1));
  return static_cast<int16_t>(column + row * b.BoardWidth);
}

SurfacePoint CellPoint(const Game& game, int16_t cell) {
  const PixelRect box = CellBox(game.board, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
  // The centroid of the triangle: a third of its height from the flat side.
  const double s = game.ViewScale;
  // At scale 3 the point is 20 pixels below the box's top for an apex-up triangle and 10 for an
  // apex-down one. The pixel factors then turn pixels into window units, which HitTest divides out
  // again.
  const double dy = OrientationOf(game.board, cell) == 1 ? 20.0 / 3 : 10.0 / 3;
  return {(box.x + 10 * s) * game.PixelFactorX, (box.y + dy * s) * game.PixelFactorY};
}

namespace {

void Click(Game& game, int16_t cell, Button button, Modifiers modifiers) {
  const SurfacePoint p = CellPoint(game, cell);
  PointerPress(game, button, modifiers, p.x, p.y);
  PointerRelease(game);
}

bool Move(const Board& b, KeyCursor& cursor, int16_t cell, CursorMove move) {
  const int16_t next = MoveCursor(b, cell, move);
  cursor.column = ColumnOf(b, next);
  cursor.row = RowOf(b, next);
  return next != cell;
}

}  // namespace

bool RunKeyCommand(Game& game, KeyCursor& cursor, KeyCommand command) {
  const Board& b = game.board;
  if (b.CellCount <= 0) return false;
  const int16_t cell = CursorCell(game, cursor);
  // The clamped place is stored, even when the command only shows the cursor, so a cursor pulled
  // in by a smaller board does not spring back on a larger one.
  cursor.column = ColumnOf(b, cell);
  cursor.row = RowOf(b, cell);
  if (!cursor.shown) {
    cursor.shown = true;
    return true;
  }
  switch (command) {
    case KeyCommand::MoveLeft:
      return Move(b, cursor, cell, CursorMove::Left);
    case KeyCommand::MoveRight:
      return Move(b, cursor, cell, CursorMove::Right);
    case KeyCommand::MoveUp:
      return Move(b, cursor, cell, CursorMove::Up);
    case KeyCommand::MoveDown:
      return Move(b, cursor, cell, CursorMove::Down);
    case KeyCommand::Open:
      Click(game, cell, Button::Left, {});
      break;
    case KeyCommand::Mark:
      Click(game, cell, Button::Right, {});
      break;
    case KeyCommand::Chord:
      // Ctrl matters only on an open cell; on a closed one PointerPress ignores the modifiers and
      // opens it as a plain left click would.
      Click(game, cell, Button::Left, Modifiers{.ctrl = true});
      break;
  }
  // Clicks may change the board but leave the cursor in place, hence false.
  return false;
}

void PointerUsed(const Game& game, KeyCursor& cursor, double x, double y) {
  // Hiding comes before the early return, so a press that misses the triangles hides the cursor
  // too.
  cursor.shown = false;
  const int16_t cell = HitTest(game, x, y, game.ViewScale);
  if (cell < 0) return;
  cursor.column = ColumnOf(game.board, cell);
  cursor.row = RowOf(game.board, cell);
}

}  // namespace varnelle
