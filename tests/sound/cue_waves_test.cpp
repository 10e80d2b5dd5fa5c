#include "tools/wavegen/cue_waves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "rules/sound_cue.h"
#include "tools/wavegen/wave_file.h"

namespace varnelle {
namespace {

class CueWaveTest : public ::testing::TestWithParam<int16_t> {};

// Each file the cue table names is a short sound with headroom, that starts
// and ends at rest (a step at either end is heard as a click); the silent
// cue has no sound.
TEST_P(CueWaveTest, IsShortUnclippedAndStartsAndEndsAtRest) {
  const int16_t cue = GetParam();
  const std::vector<float> wave = wavegen::SynthesiseCue(cue);
  if (SoundCueFile(cue) == nullptr) {
    EXPECT_TRUE(wave.empty());
    return;
  }
  ASSERT_FALSE(wave.empty());
  EXPECT_LT(wave.size(), size_t{wavegen::kSampleRate} * 3 / 4);
  float peak = 0;
  for (float s : wave) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.3f) << "audible";
  EXPECT_LT(peak, 0.8f) << "headroom";
  EXPECT_LT(std::abs(wave.front()), 0.01f);
  EXPECT_LT(std::abs(wave.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AllCues, CueWaveTest, ::testing::Range<int16_t>(0, kSoundCueCount),
                         [](const auto& info) {
                           const char* file = SoundCueFile(info.param);
                           std::string name = file ? file : "silent";
                           name = name.substr(0, name.find('.'));
                           return name + std::to_string(info.param);
                         });

}  // namespace
}  // namespace varnelle
