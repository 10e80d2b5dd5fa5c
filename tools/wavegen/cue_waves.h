#pragma once
// The game's own cue sounds, synthesised: short, soft and easy to tell apart.

#include <cstdint>
#include <vector>

namespace varnelle::wavegen {

// Mono samples in [-1, 1] at kSampleRate for a sound cue; empty for a cue
// without a sound.
std::vector<float> SynthesiseCue(int16_t cue);

}  // namespace varnelle::wavegen
