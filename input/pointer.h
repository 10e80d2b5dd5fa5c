#pragma once
// Pointer presses and releases on the game surface, turned into commands.

#include <cstdint>

#include "rules/game.h"
#include "rules/geometry.h"

namespace varnelle {

enum class Button { Left, Right, Middle };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The face button's hit area in pixels of the surface: one scaled pixel line
// inside the face picture's top and bottom.
PixelRect FaceHitArea(const Game& game);

// The number of cells that a face release finds drawn differently from a
// closed cell, and the count above which it repaints instead of undrawing.
int ChangedCellCount(const Game& game);
double RedrawThreshold(const Game& game);

void PointerPress(Game& game, Button button, Modifiers modifiers, double x, double y);
void PointerRelease(Game& game);

// A click on the main window outside the board surface: a new game where
// Traits().windowClickStartsNewGame.
void WindowClick(Game& game);

}  // namespace varnelle
