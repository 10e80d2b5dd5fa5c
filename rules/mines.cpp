/*
 * Places mines at random and keeps the neighbour numbers in step, both within CellValue: a mine
 * adds MineBias to its own cell and 1 to each neighbour. RelocateMine takes one mine's share back
 * and adds it elsewhere, so the number of mines stays the same.
 */
#include "rules/mines.h"

#include "rules/geometry.h"

namespace varnelle {

namespace {

// Re-seeds from the seconds of the time of day, then draws one cell.
int16_t DrawCell(Game& game) {
  game.rng.Reseed(static_cast<uint64_t>(game.platform.Now().second));
  const double r = game.rng.Next();
  return static_cast<int16_t>(r * game.board.CellCount);  // r < 1, so always on the board
}

void AddToNeighbours(Board& b, int16_t cell, int16_t delta) {
  for (const int16_t n : NeighboursOf(b, cell)) {
    if (n != -1) b.CellValue[n] = static_cast<int16_t>(b.CellValue[n] + delta);
  }
}

}  // namespace

void PlaceMines(Game& game) {
  Board& b = game.board;
  int16_t placed = 0;
  // Draws that hit a mine are not counted, so this ends only if the board has room for MineCount
  // mines.
  while (placed < b.MineCount) {
    const int16_t i = DrawCell(game);
    if (IsMined(b, i)) continue;
    b.CellValue[i] = static_cast<int16_t>(b.CellValue[i] + MineBias);
    ++placed;
    AddToNeighbours(b, i, 1);
  }
}

bool RelocateMine(Game& game, int16_t p) {
  Board& b = game.board;
  if (!IsMined(b, p)) return false;
  b.CellValue[p] = static_cast<int16_t>(b.CellValue[p] - MineBias);
  AddToNeighbours(b, p, -1);
  int16_t c;
  // p has just lost its mine, so IsMined no longer rules it out; another unmined cell must exist
  // for the loop to end.
  do {
    c = DrawCell(game);
  } while (IsMined(b, c) || c == p);
  b.CellValue[c] = static_cast<int16_t>(b.CellValue[c] + MineBias);
  AddToNeighbours(b, c, 1);
  return true;
}

}  // namespace varnelle
