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
  uint16_t m = 0;
  for (int d : ds) m = static_cast<uint16_t>(m | (1u << d));
  return m;
}

struct Exclusion {
  uint16_t down;
  uint16_t up;
};

constexpr Exclusion kColumn0 = {Bits({0, 1, 5, 6, 9}), Bits({0, 3, 4, 7, 8})};
constexpr Exclusion kColumn1 = {Bits({0, 5}), Bits({3, 7})};
constexpr Exclusion kColumnWm2 = {Bits({4, 8}), Bits({6, 11})};
constexpr Exclusion kColumnWm1 = {Bits({3, 4, 7, 8, 11}), Bits({2, 5, 6, 10, 11})};
constexpr Exclusion kRow0 = {Bits({0, 1, 2, 3, 4}), Bits({0, 1, 2})};
constexpr Exclusion kRowHm1 = {Bits({9, 10, 11}), Bits({7, 8, 9, 10, 11})};

bool Excludes(const Exclusion& e, int16_t orientation, int16_t direction) {
  const uint16_t set = orientation == 0 ? e.down : e.up;
  return (set >> direction) & 1u;
}

}  // namespace

int16_t NeighbourOf(const Board& b, int16_t cell, int16_t direction) {
  if (direction < 0 || direction >= kDirectionCount) return -1;
  const int16_t column = ColumnOf(b, cell);
  const int16_t row = RowOf(b, cell);
  const int16_t o = static_cast<int16_t>((column + row) % 2);
  // Column test, first match only.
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
  if (col && Excludes(*col, o, direction)) return -1;
  // Row test, first match only.
  const Exclusion* rw = nullptr;
  if (row == 0) {
    rw = &kRow0;
  } else if (row == b.BoardHeight - 1) {
    rw = &kRowHm1;
  }
  if (rw && Excludes(*rw, o, direction)) return -1;
  const Offset off = kNeighbourOffsets[o][direction];
  return static_cast<int16_t>(cell + off.dColumn + off.dRow * b.BoardWidth);
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

PixelRect CellBox(const Board& b, int16_t cell, double viewScale, int leftMargin, int topMargin) {
  const int16_t c = ColumnOf(b, cell);
  const int16_t r = RowOf(b, cell);
  const int16_t o = static_cast<int16_t>((c + r) % 2);
  PixelRect box;
  box.x = RoundHalfEven(leftMargin * viewScale + c * 0.5 * 20 * viewScale);
  box.y = RoundHalfEven(topMargin * viewScale + (11 * r + o) * viewScale);
  box.w = RoundHalfEven(20 * viewScale);
  box.h = RoundHalfEven(10 * viewScale);
  return box;
}

}  // namespace varnelle
