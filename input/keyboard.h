#pragma once
// Playing from the keyboard: a cursor on one triangle, moved by the arrow
// keys, and keys that act on it exactly as a press and release of the
// pointer on that triangle would.

#include <cstdint>

#include "rules/board.h"
#include "rules/game.h"

namespace varnelle {

enum class CursorMove { Left, Right, Up, Down };

// The cell next to `cell` in the direction of the move: Left and Right go to
// the neighbouring triangle of the row, Up and Down to the triangle of the
// same column in the row above or below. At an edge of the board the cell
// itself is returned.
int16_t MoveCursor(const Board& board, int16_t cell, CursorMove move);

// Where the keyboard cursor stands. It is kept as column and row, so that a
// new board of another size keeps it at the same place as far as it fits.
struct KeyCursor {
  int16_t column = 0;
  int16_t row = 0;
  bool shown = false;
};

// The cursor's cell on the current board (column and row clamped into it).
int16_t CursorCell(const Game& game, const KeyCursor& cursor);

enum class KeyCommand {
  MoveLeft,
  MoveRight,
  MoveUp,
  MoveDown,
  Open,   // a left click on the cursor's cell
  Mark,   // a right click: the mark cycle
  Chord,  // a left click with Ctrl held
};

// Runs a key's command. While the cursor is hidden any command only shows
// it (where it stood, or where the pointer last pressed), so no key acts on
// a triangle the player cannot see. Returns true when the cursor moved or
// was shown.
bool RunKeyCommand(Game& game, KeyCursor& cursor, KeyCommand command);

// The pointer was pressed at (x, y), in window units of the board surface:
// the cursor hides and, when the press hit a triangle, moves there.
void PointerUsed(const Game& game, KeyCursor& cursor, double x, double y);

// A point well inside the cell's triangle, in window units of the board
// surface: the one the key commands press at.
struct SurfacePoint {
  double x = 0;
  double y = 0;
};
SurfacePoint CellPoint(const Game& game, int16_t cell);

}  // namespace varnelle
