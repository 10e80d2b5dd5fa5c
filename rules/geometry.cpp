/*
 * Finds the cells around a triangle and the pixel box it is drawn in. Both neighbour functions
 * work out the cell's column, row and orientation, look up which directions leave the board there,
 * and add a table offset for the others. The cell itself is not checked and must lie on the board.
 */
#include "rules/geometry.h"

#include <cmath>

namespace varnelle {

const Offset kNeighbourOffsets[2][kDirectionCount] = {
    // apex down
    {{-2, -1},
     {-1, -1},
     {0, -1},
     {1, -1},
     {2, -1},
     {-2, 0},
     {-1, 0},
     {1, 0},
     {2, 0},
     {-1, 1},
     {0, 1},
     {1, 1}},
    // apex up
    {{-1, -1},
     {0, -1},
     {1, -1},
     {-2, 0},
     {-1, 0},
     {1, 0},
     {2, 0},
     {-2, 1},
     {-1, 1},
     {0, 1},
     {1, 1},
     {2, 1}},
};

namespace {

// Directions excluded at the board's edges, as bit sets by orientation.
constexpr uint16_t Bits(std::initializer_list<int> ds) {
  // Bit d stands for direction d: {0, 5} gives 1 + 32 = 33.
  uint16_t m = 0;
  for (int d : ds) m = static_cast<uint16_t>(m | (1u << d));
  return m;
}

struct Exclusion {
  uint16_t down;
  uint16_t up;
};

// These sets follow from kNeighbourOffsets and must change with it. At column 1, for example, only
// a column offset of -2 leaves the board: directions 0 and 5 apex down, 3 and 7 apex up.
constexpr Exclusion kColumn0 = {Bits({0, 1, 5, 6, 9}), Bits({0, 3, 4, 7, 8})};
constexpr Exclusion kColumn1 = {Bits({0, 5}), Bits({3, 7})};
constexpr Exclusion kColumnWm2 = {Bits({4, 8}), Bits({6, 11})};
constexpr Exclusion kColumnWm1 = {Bits({3, 4, 7, 8, 11}), Bits({2, 5, 6, 10, 11})};
constexpr Exclusion kRow0 = {Bits({0, 1, 2, 3, 4}), Bits({0, 1, 2})};
constexpr Exclusion kRowHm1 = {Bits({9, 10, 11}), Bits({7, 8, 9, 10, 11})};

// The directions that leave the board from column, row: the column's rule
// and the row's rule, each the first that matches.
uint16_t ExcludedDirections(const Board& b, int16_t column, int16_t row, int16_t orientation) {
  // One column rule is enough because sides are at least 5, which keeps columns 0, 1, width - 2
  // and width - 1 distinct.
  const Exclusion* col = nullptr;
  if (column == 0) {
    col = &kColumn0;
  } else if (column == 1) {
    col = &kColumn1;
  } else if (column == b.BoardWidth - 2) {
    col = &kColumnWm2;
  } else if (column == b.BoardWidth - 1) {
    col = &kColumnWm1;
  }
  const Exclusion* rw = nullptr;
  if (row == 0) {
    rw = &kRow0;
  } else if (row == b.BoardHeight - 1) {
    rw = &kRowHm1;
  }
  uint16_t excluded = 0;
  for (const Exclusion* e : {col, rw}) {
    // A corner joins both rules: cell 0 (apex down) loses 0, 1, 5, 6, 9 and 0 to 4, which leaves
    // 7, 8, 10 and 11.
    if (e) excluded = static_cast<uint16_t>(excluded | (orientation == 0 ? e->down : e->up));
  }
  return excluded;
}

int16_t Step(const Board& b, int16_t cell, int16_t orientation, int direction) {
  const Offset off = kNeighbourOffsets[orientation][direction];
  // Plain index arithmetic would wrap at the sides: on a board 8 wide, one column left of cell 8
  // is cell 7, the far end of the row above. Excluded directions must be dropped first.
  return static_cast<int16_t>(cell + off.dColumn + off.dRow * b.BoardWidth);
}

}  // namespace

int16_t NeighbourOf(const Board& b, int16_t cell, int16_t direction) {
  if (direction < 0 || direction >= kDirectionCount) return -1;
  const int16_t column = ColumnOf(b, cell);
  const int16_t row = RowOf(b, cell);
  const auto o = static_cast<int16_t>((column + row) % 2);
  if ((ExcludedDirections(b, column, row, o) >> direction) & 1u) return -1;
  return Step(b, cell, o, direction);
}

Neighbourhood NeighboursOf(const Board& b, int16_t cell) {
  const int16_t column = ColumnOf(b, cell);
  const int16_t row = RowOf(b, cell);
  const auto o = static_cast<int16_t>((column + row) % 2);
  const uint16_t excluded = ExcludedDirections(b, column, row, o);
  Neighbourhood out;
  for (int d = 0; d < kDirectionCount; ++d) {
    out[d] = ((excluded >> d) & 1u) ? int16_t{-1} : Step(b, cell, o, d);
  }
  return out;
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

PixelRect CellBox(const Board& b, int16_t cell, double viewScale, int leftMargin, int topMargin) {
  const int16_t c = ColumnOf(b, cell);
  const int16_t r = RowOf(b, cell);
  const int16_t o = static_cast<int16_t>((c + r) % 2);
  PixelRect box;
  // Each value is scaled in full and rounded once, so errors do not add up along a row. At scale
  // 1.5, cell 1 of row 0 gets x = 15 + 15 = 30 and y = 66 + 1.5 = 67.5, rounded to 68.
  box.x = RoundHalfEven(leftMargin * viewScale + c * 0.5 * 20 * viewScale);
  box.y = RoundHalfEven(topMargin * viewScale + (11 * r + o) * viewScale);
  box.w = RoundHalfEven(20 * viewScale);
  box.h = RoundHalfEven(10 * viewScale);
  return box;
}

}  // namespace varnelle
