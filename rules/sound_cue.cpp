#include "rules/sound_cue.h"

#include <array>

#include "rules/play.h"

namespace varnelle {

namespace {
// Indexed by SoundCue; the win is deliberately silent.
constexpr std::array<const char*, kSoundCueCount> kCueFiles = {
    "start.wav",  // kCueStart
    "open.wav",   // kCueOpen
    "bomb.wav",   // kCueMine
    nullptr,      // kCueWin
    "flag.wav",   // kCueMark
};
static_assert(kCueStart == 0 && kCueOpen == 1 && kCueMine == 2 && kCueWin == 3 && kCueMark == 4);
}  // namespace

const char* SoundCueFile(int16_t cue) {
  if (cue < 0 || cue >= kSoundCueCount) return nullptr;
  return kCueFiles[cue];
}

void PlaySoundCue(Platform& platform, int16_t cue, bool soundOn) {
  if (!soundOn) return;
  const char* file = SoundCueFile(cue);
  if (file == nullptr) return;
  platform.PlayWave(file);
}

}  // namespace varnelle
