#pragma once
/*
 Triangle geometry of the board.

 Cells alternate apex down / apex up along every row, and each row starts
 with the opposite orientation of the row above, so that
   Orientation = (column + row) mod 2      0 = apex down, 1 = apex up.
 Columns advance by half a triangle (10 px), rows by 11 px; apex-up cells sit
 one pixel lower than apex-down cells of their row.

           col 0  1  2  3  4  5
   row 0   \‾‾‾‾/\‾‾‾‾/\‾‾‾‾/\      down, up, down, up, ...
            \  /  \  /  \  /  \
             \/____\/____\/____\
   row 1     /\‾‾‾‾/\‾‾‾‾/\‾‾‾‾/     up, down, up, down, ...
            /  \  /  \  /  \  /
           /____\/____\/____\/

 Each triangle touches twelve others (three across an edge, nine at a
 corner only). The twelve directions are numbered row above, same row, row
 below, each from left to right:

   apex down (X is the cell)             apex up

     0  1  2  3  4    row above             0  1  2       row above
     5  6  X  7  8    same row          3  4  X  5  6     same row
        9 10 11       row below         7  8  9 10 11     row below

   column offsets, apex down: -2 -1 0 +1 +2 | -2 -1 +1 +2 | -1 0 +1
   column offsets, apex up:   -1 0 +1 | -2 -1 +1 +2 | -2 -1 0 +1 +2

 Edge neighbours: apex down 2, 6, 7; apex up 4, 5, 9.
*/

#include <array>
#include <cstdint>

#include "rules/board.h"

namespace varnelle {

inline constexpr int kDirectionCount = 12;

struct Offset {
  int16_t dColumn;
  int16_t dRow;
};

// Offsets by [orientation][direction].
extern const Offset kNeighbourOffsets[2][kDirectionCount];

inline int16_t ColumnOf(const Board& b, int16_t cell) { return cell % b.BoardWidth; }
inline int16_t RowOf(const Board& b, int16_t cell) { return cell / b.BoardWidth; }
// The cell at column, row: cells are numbered row by row.
inline int16_t CellAt(const Board& b, int column, int row) {
  return static_cast<int16_t>(column + row * b.BoardWidth);
}

// 0 apex down, 1 apex up.
inline int16_t OrientationOf(const Board& b, int16_t cell) {
  return static_cast<int16_t>((ColumnOf(b, cell) + RowOf(b, cell)) % 2);
}

// The neighbour of cell in direction d, or -1 off the board or for a
// direction outside 0..11.
int16_t NeighbourOf(const Board& b, int16_t cell, int16_t direction);

// All twelve neighbours of a cell by direction, as NeighbourOf gives them:
// for loops over every direction, which would otherwise find the cell's
// column, row and edges twelve times.
using Neighbourhood = std::array<int16_t, kDirectionCount>;
Neighbourhood NeighboursOf(const Board& b, int16_t cell);
// The neighbour in direction d, or -1 for a direction outside 0..11, as
// NeighbourOf: for directions taken from a table.
inline int16_t InDirection(const Neighbourhood& around, int d) {
  return d >= 0 && d < kDirectionCount ? around[d] : int16_t{-1};
}

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelRect&) const = default;
};

inline constexpr int kLeftMargin = 10;
inline constexpr int kTopMargin = 44;

// The face's left edge in unscaled picture pixels, centred over the board;
// the drawing and the face's hit area both start there.
inline int FaceLeft(const Board& b) { return 5 * (b.BoardWidth + 1); }

// Rounds to the nearest integer, halves to even (exact for whole scales).
int RoundHalfEven(double v);

// Where a cell is drawn on the board surface, in pixels at the given scale.
PixelRect CellBox(const Board& b, int16_t cell, double viewScale, int leftMargin = kLeftMargin,
                  int topMargin = kTopMargin);

}  // namespace varnelle
