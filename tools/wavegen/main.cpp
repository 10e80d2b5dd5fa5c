// Writes the game's cue sounds into the directory given as the first
// argument, under the names the cue table gives them. Further arguments are
// the names the build expects; when they differ from the table, nothing is
// written and the build stops.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/sound_cue.h"
#include "tools/wavegen/cue_waves.h"
#include "tools/wavegen/wave_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY [EXPECTED_NAME...]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names;
  for (int16_t cue = 0; cue < varnelle::kSoundCueCount; ++cue) {
    if (const char* file = varnelle::SoundCueFile(cue)) names.emplace_back(file);
  }
  if (argc > 2 && std::vector<std::string>(argv + 2, argv + argc) != names) {
    std::fprintf(stderr, "the build's list of wave files differs from the cue table\n");
    return 3;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (int16_t cue = 0; cue < varnelle::kSoundCueCount; ++cue) {
    const char* file = varnelle::SoundCueFile(cue);
    if (file == nullptr) continue;
    const std::string path = (directory / file).string();
    if (!varnelle::wavegen::WriteWave(path, varnelle::wavegen::SynthesiseCue(cue))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
