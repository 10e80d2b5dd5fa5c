/*
 * Fills the game's hooks through each subsystem's installer, then sets the sound hook directly.
 */
#include "wiring/wiring.h"

#include "autopilot/autopilot.h"
#include "rules/sound_cue.h"
#include "settings/settings.h"

namespace varnelle {

void InstallGameHooks(Game& game, Renderer& renderer) {
  InstallRenderHooks(game, renderer);
  InstallSettingsHooks(game);
  InstallAutopilotHooks(game);
  // Captured by reference: a copied hook still plays through this game's platform.
  game.hooks.PlaySoundCue = [&game](int16_t cue, bool on) { PlaySoundCue(game.platform, cue, on); };
}

}  // namespace varnelle
