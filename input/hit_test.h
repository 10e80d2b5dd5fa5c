#pragma once
// Maps a pointer position on the game surface to the triangle under it.

#include <cstdint>

#include "rules/game.h"

namespace varnelle {

// x, y in window units relative to the surface's top-left corner; scale is
// ViewScale. Returns the CellIndex, or -1 where no triangle is.
int16_t HitTest(const Game& game, double x, double y, double scale);

}  // namespace varnelle
