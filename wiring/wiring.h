#pragma once
// The program's wiring: every hook of the game pointed at the subsystem that
// carries it out. The window, the golden-image test and the drawing
// benchmarks start a game through this one function, so a hook left unwired
// shows in all of them at once.

#include "render/renderer.h"
#include "rules/game.h"

namespace varnelle {

// Points every hook of game at its subsystem: drawing at renderer, sound at
// the game's platform, settings and best times at the file that
// game.settingsFile names (beside the program unless the program chose
// another), the corner table at the auto-pilot. Both objects must outlive
// the game's use of the hooks. Afterwards UnwiredHooks(game.hooks) is empty.
void InstallGameHooks(Game& game, Renderer& renderer);

}  // namespace varnelle
