/*
 * Writes a complete wave file front to back: the header sizes come from the sample count, so
 * nothing is patched afterwards. Put sends each number lowest byte first.
 */
#include "tools/wavegen/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace varnelle::wavegen {

namespace {

// Wave files are little-endian whatever the machine.
void Put(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWave(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  constexpr int kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  out.write("RIFF", 4);
  // This size leaves out the file's first 8 bytes: 100 samples make 200 data bytes, so 236 is
  // written.
  Put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);  // size of the format block
  Put(out, 1, 2);   // PCM
  Put(out, 1, 2);   // mono
  Put(out, static_cast<uint32_t>(sampleRate), 4);
  Put(out, static_cast<uint32_t>(sampleRate * kBytesPerSample), 4);  // bytes per second
  Put(out, kBytesPerSample, 2);                                      // bytes per frame
  Put(out, 16, 2);                                                   // bits per sample
  out.write("data", 4);
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps the product within 16 bits; 0.5 gives 16383.5, rounded to 16384.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
  }
  // Flushing brings out buffered bytes, so a late write failure also returns false.
  return static_cast<bool>(out.flush());
}

}  // namespace varnelle::wavegen
