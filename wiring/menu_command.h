#pragma once
// The game's side of every menu item's command, shared by the front ends:
// the Qt window and the page in a browser run the same code for a click.

#include "render/renderer.h"
#include "rules/game.h"
#include "rules/platform.h"

namespace varnelle {

// Runs the command of a menu item, as a click on it does. Exit ends the
// program, which only the front end can do: for it nothing runs here and
// the answer is false; every other item answers true.
bool RunMenuItem(Game& game, Renderer& renderer, MenuItem item);

}  // namespace varnelle
