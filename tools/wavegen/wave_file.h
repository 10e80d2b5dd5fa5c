#pragma once
// Writing mono 16-bit PCM wave files.

#include <string>
#include <vector>

namespace varnelle::wavegen {

inline constexpr int kSampleRate = 22050;

// Writes samples in [-1, 1] (clamped) as a mono 16-bit PCM wave file at the
// given rate. False when the file cannot be written.
bool WriteWave(const std::string& path, const std::vector<float>& samples,
               int sampleRate = kSampleRate);

}  // namespace varnelle::wavegen
