#pragma once
// The either-or search: around one corner point of an opened number that
// still needs exactly one mine between two closed triangles, every other
// opened triangle at that point showing the same number has all of its
// remaining closed neighbours free of mines.

#include <cstdint>

#include "rules/game.h"

namespace varnelle {

// Corner rows of Game::CornerTable: 0..2 belong to apex-up cells (lower
// left, top apex, lower right), 3..5 to apex-down cells (upper left, bottom
// apex, upper right).
inline constexpr int16_t kFirstCornerApexUp = 0;
inline constexpr int16_t kFirstCornerApexDown = 3;
inline constexpr int16_t kCornersPerCell = 3;

// Writes the five directions of the triangles around each corner point into
// game.CornerTable. Run once, at the first start.
void FillCornerTable(Game& game);

// Examines corner `corner` of the opened number `cell` and opens, through
// OpenCell, what the two-choice rule proves safe. Sets progress for
// every opening and clears it when it stops because the game has ended;
// otherwise leaves it as it was.
void EitherOrSearch(Game& game, int16_t cell, int16_t corner, bool& progress);

}  // namespace varnelle
