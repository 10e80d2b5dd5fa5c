#include "autopilot/either_or.h"

#include <array>

#include "rules/geometry.h"
#include "rules/play.h"

namespace varnelle {

namespace {

constexpr int kCornerSize = 5;

// The five other triangles that share each corner point of a cell, as
// neighbour directions in ascending order. With the cell itself they are
// the six triangles around the point, all neighbours of one another.
constexpr std::array<std::array<int16_t, kCornerSize>, 6> kCornerDirections = {{
    {3, 4, 7, 8, 9},    // apex up, lower-left corner
    {0, 1, 2, 4, 5},    // apex up, top apex
    {5, 6, 9, 10, 11},  // apex up, lower-right corner
    {0, 1, 2, 5, 6},    // apex down, upper-left corner
    {6, 7, 9, 10, 11},  // apex down, bottom apex
    {2, 3, 4, 7, 8},    // apex down, upper-right corner
}};

}  // namespace

void FillCornerTable(Game& game) { game.CornerTable = kCornerDirections; }

void EitherOrSearch(Game& game, int16_t cell, int16_t corner, bool& progress) {
  // Callers pass 0..5; anything else would read past the table.
  if (corner < 0 || corner >= static_cast<int16_t>(game.CornerTable.size())) return;
  const Board& b = game.board;
  const std::array<int16_t, kCornerSize>& row = game.CornerTable[corner];

  const ClosedNeighbours closed = SurveyClosed(b, cell, row);
  if (b.CellValue[cell] - closed.flags != 1 || closed.unmarked != 2) return;
  std::array<int16_t, 2> pair;
  for (int i = 0, k = 0; i < closed.count; ++i) {
    if (b.CellMark[closed.cells[i]] == CellMark::None) pair[k++] = closed.cells[i];
  }
  // The opened neighbours around the corner that show the same number.
  std::array<int16_t, kCornerSize> twins;
  int twinCount = 0;
  const Neighbourhood around = NeighboursOf(b, cell);
  for (const int16_t d : row) {
    const int16_t n = InDirection(around, d);
    if (n != -1 && b.CellOpen[n] == CellOpen::Opened && b.CellValue[n] == b.CellValue[cell]) {
      twins[twinCount++] = n;
    }
  }

  for (int t = 0; t < twinCount; ++t) {
    const int16_t s = twins[t];
    for (const int16_t n : NeighboursOf(b, s)) {
      // Read afresh: an earlier opening's region may have opened n.
      if (n == -1 || b.CellOpen[n] == CellOpen::Opened || b.CellMark[n] != CellMark::None) continue;
      const bool inPair = n == pair[0] || n == pair[1];
      if (game.Ended()) {
        progress = false;
        return;
      }
      if (!inPair) {
        OpenCell(game, n);
        progress = true;
      }
    }
  }
}

}  // namespace varnelle
