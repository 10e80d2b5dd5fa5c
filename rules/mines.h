#pragma once
// Mine placement and the first-opening relocation, by rejection sampling.

#include <cstdint>

#include "rules/game.h"

namespace varnelle {

// Fills CellValue (all 0 for the current board) with MineCount mines and the
// neighbour counts.
void PlaceMines(Game& game);

// When p holds a mine, moves it to another safe cell and returns true;
// otherwise changes nothing and returns false.
bool RelocateMine(Game& game, int16_t p);

}  // namespace varnelle
