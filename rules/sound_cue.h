#pragma once
// Sound cues: which wave file each cue plays, and starting it.

#include <cstdint>

#include "rules/platform.h"

namespace varnelle {

// Cue numbers run from 0 to kSoundCueCount - 1 (see SoundCue in play.h).
inline constexpr int16_t kSoundCueCount = 5;

// The wave file of a cue, named without a directory; nullptr for the silent
// win cue and for any number that is not a cue.
const char* SoundCueFile(int16_t cue);

// Starts the cue's wave file when soundOn (the Sound option at the moment of
// the event) is set. Returns at once; never reports anything.
void PlaySoundCue(Platform& platform, int16_t cue, bool soundOn);

}  // namespace varnelle
