#pragma once
// Replacing the built-in sprite sheet by the picture file "T_all2.bmp" of
// the current directory (the "/L" switch).

#include "render/renderer.h"
#include "rules/game.h"

namespace varnelle {

// Reads the sheet file and makes it the sheet in use. A file that cannot be
// read as a picture leaves the current sheet in place and the game goes on
// silently. A readable file replaces the sheet whatever its size; sprites
// lying outside a small picture then draw nothing. Without LED counters only
// the upper 22 rows are kept, the ones drawn from.
void SheetLoad(Game& game, Renderer& renderer);

}  // namespace varnelle
