#include "shell/sound/sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tools/wavegen/wave_file.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

// How long the chunk on channel 0 lasts, in seconds of the opened device;
// 0 when the device is closed or the channel has never played.
double ChannelZeroSeconds() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
  const Mix_Chunk* chunk = Mix_GetChunk(0);
  if (chunk == nullptr) return 0;
  return chunk->alen / double(frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

// Whether the chunk on channel 0 holds anything but silence.
bool ChannelZeroIsAudible() {
  const Mix_Chunk* chunk = Mix_GetChunk(0);
  if (chunk == nullptr) return false;
  for (Uint32 i = 0; i < chunk->alen; ++i) {
    if (chunk->abuf[i] != 0) return true;
  }
  return false;
}

bool AudioIsOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Channels playing now (-1: all channels); the mixer's own query must not be
// asked while the device is closed.
int Playing(int channel) { return AudioIsOpen() ? Mix_Playing(channel) : 0; }

// A quiet tone of the given length. The lengths are far longer than a test
// runs, so "still playing" cannot be a matter of luck, and distinct, so
// that a chunk's length tells which file it came from.
void WriteTone(const fs::path& path, double seconds, float loudness = 0.2f) {
  std::vector<float> samples(static_cast<size_t>(seconds * wavegen::kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = loudness * std::sin(2 * 3.14159265 * 440 * i / wavegen::kSampleRate);
  }
  ASSERT_TRUE(wavegen::WriteWave(path.string(), samples));
}

// Every test gets a fresh folder standing for the program's directory, a
// second one it runs in as the current directory, a third standing for the
// installed data folder, and SDL's dummy driver,
// which plays in real time into nothing.
class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/varnelle-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    programDir_ = root_ / "program";
    workDir_ = root_ / "work";
    dataDir_ = root_ / "share";
    fs::create_directories(programDir_);
    fs::create_directories(dataDir_);
    fs::create_directories(workDir_);
    oldDir_ = fs::current_path();
    fs::current_path(workDir_);
  }

  void TearDown() override {
    player_.reset();
    fs::current_path(oldDir_);
    fs::remove_all(root_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  SoundPlayer& Player() {
    if (!player_) player_ = std::make_unique<SoundPlayer>(programDir_.string(), dataDir_.string());
    return *player_;
  }

  fs::path root_;
  fs::path programDir_;
  fs::path workDir_;
  fs::path dataDir_;
  fs::path oldDir_;
  std::unique_ptr<SoundPlayer> player_;
};

TEST_F(SoundPlayerTest, PlayReturnsWhileTheSoundIsStillPlaying) {
  WriteTone(programDir_ / "long.wav", 30);
  Player().Play("long.wav");
  EXPECT_EQ(Playing(0), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), 30, 0.5);
}

TEST_F(SoundPlayerTest, NewCueCutsOffTheOneStillPlaying) {
  WriteTone(programDir_ / "first.wav", 30);
  WriteTone(programDir_ / "second.wav", 20);
  Player().Play("first.wav");
  Player().Play("second.wav");
  EXPECT_EQ(Playing(-1), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), 20, 0.5);
  // The first file again, now from the cache, cuts off the second.
  Player().Play("first.wav");
  EXPECT_EQ(Playing(-1), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), 30, 0.5);
}

// The folders a cue's file is looked for in.
enum class Folder { Current, Program, Data };

struct SearchCase {
  const char* name;
  Folder earlier;  // searched first
  Folder later;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchOrderTest : public SoundPlayerTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  const fs::path& Path(Folder f) const {
    return f == Folder::Current ? workDir_ : f == Folder::Program ? programDir_ : dataDir_;
  }
};

// A file in both folders plays from the earlier one; a file only in the
// later one is still found there.
TEST_P(SearchOrderTest, EarlierFolderWinsAndTheLaterIsStillSearched) {
  WriteTone(Path(GetParam().earlier) / "both.wav", 30);
  WriteTone(Path(GetParam().later) / "both.wav", 20);
  WriteTone(Path(GetParam().later) / "only.wav", 25);
  Player().Play("both.wav");
  EXPECT_NEAR(ChannelZeroSeconds(), 30, 0.5);
  Player().Play("only.wav");
  EXPECT_NEAR(ChannelZeroSeconds(), 25, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SearchOrderTest,
    ::testing::Values(SearchCase{"CurrentBeforeProgram", Folder::Current, Folder::Program},
                      SearchCase{"ProgramBeforeData", Folder::Program, Folder::Data},
                      SearchCase{"CurrentBeforeData", Folder::Current, Folder::Data}),
    testing::CaseName());

struct SilentCase {
  const char* name;
  std::function<void(const fs::path& path)> make;  // nothing: the file is missing
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SilentFileTest : public SoundPlayerTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentFileTest, StaysSilentAndLeavesAPlayingCueAlone) {
  const fs::path bad = programDir_ / "bad.wav";
  if (GetParam().make) GetParam().make(bad);
  Player().Play("bad.wav");
  EXPECT_EQ(Playing(-1), 0);

  WriteTone(programDir_ / "good.wav", 30);
  Player().Play("good.wav");
  Player().Play("bad.wav");
  Player().Play("bad.wav");  // a second try, from what the first one learnt
  EXPECT_EQ(Playing(0), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), 30, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, SilentFileTest,
    ::testing::Values(SilentCase{"Missing", nullptr},
                      SilentCase{"Empty", [](const fs::path& p) { std::ofstream{p}; }},
                      SilentCase{"NotAWave",
                                 [](const fs::path& p) {
                                   std::ofstream{p} << "RIFF, but only in name\n";
                                 }},
                      SilentCase{"CutShort",
                                 [](const fs::path& p) {
                                   WriteTone(p, 1);
                                   // The header breaks off in the format block.
                                   fs::resize_file(p, 30);
                                 }},
                      SilentCase{"Directory", [](const fs::path& p) { fs::create_directory(p); }}),
    testing::CaseName());

// The same bad files, repaired while the game runs: the next cue plays them.
TEST_P(SilentFileTest, RepairedFilePlaysAtItsNextCue) {
  const fs::path bad = programDir_ / "bad.wav";
  if (GetParam().make) GetParam().make(bad);
  Player().Play("bad.wav");
  ASSERT_EQ(Playing(-1), 0);
  fs::remove_all(bad);
  WriteTone(bad, 30);
  Player().Play("bad.wav");
  EXPECT_EQ(Playing(0), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), 30, 0.5);
}

struct ReplaceCase {
  const char* name;
  double seconds;  // of the new file, the old one lasting 30
  float loudness;  // 0: silence
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplacedFileTest : public SoundPlayerTest,
                         public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplacedFileTest, NextCuePlaysTheNewSound) {
  const fs::path cue = programDir_ / "cue.wav";
  WriteTone(cue, 30);
  Player().Play("cue.wav");
  ASSERT_TRUE(ChannelZeroIsAudible());
  const auto written = fs::last_write_time(cue);
  WriteTone(cue, GetParam().seconds, GetParam().loudness);
  // Seen by its time even where the clock's steps are coarse.
  fs::last_write_time(cue, written + std::chrono::seconds(1));
  Player().Play("cue.wav");
  EXPECT_EQ(Playing(-1), 1);
  EXPECT_NEAR(ChannelZeroSeconds(), GetParam().seconds, 0.5);
  EXPECT_EQ(ChannelZeroIsAudible(), GetParam().loudness != 0);
}

INSTANTIATE_TEST_SUITE_P(NewFiles, ReplacedFileTest,
                         ::testing::Values(ReplaceCase{"OtherSize", 20, 0.2f},
                                           // Same size, other sound: only the time tells.
                                           ReplaceCase{"SameSize", 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, FileBrokenWhilePlayingKeepsPlayingAndIsHeardOnceRepaired) {
  const fs::path cue = programDir_ / "cue.wav";
  WriteTone(cue, 30);
  Player().Play("cue.wav");
  fs::resize_file(cue, 30);
  Player().Play("cue.wav");
  EXPECT_EQ(Playing(0), 1) << "the broken file leaves the sound alone";
  WriteTone(cue, 20);
  Player().Play("cue.wav");
  EXPECT_NEAR(ChannelZeroSeconds(), 20, 0.5);
}

TEST_F(SoundPlayerTest, MissingMixerLibraryIsSilentForTheRestOfTheRun) {
  WriteTone(programDir_ / "cue.wav", 30);
  Player().UseLibrary("libvarnelle-no-such-mixer.so.0");
  Player().Play("cue.wav");
  Player().Play("cue.wav");
  EXPECT_FALSE(AudioIsOpen());
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

struct NoDeviceCase {
  const char* name;
  const char* driver;
  const char* diskFile;  // for SDL's file-writing driver; nullptr: unset
};

void PrintTo(const NoDeviceCase& c, std::ostream* os) { *os << c.name; }

class NoDeviceTest : public SoundPlayerTest, public ::testing::WithParamInterface<NoDeviceCase> {
 protected:
  void TearDown() override {
    unsetenv("SDL_DISKAUDIOFILE");
    SoundPlayerTest::TearDown();
  }
};

TEST_P(NoDeviceTest, StaysSilentForTheRestOfTheRun) {
  WriteTone(programDir_ / "cue.wav", 30);
  setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
  if (GetParam().diskFile) setenv("SDL_DISKAUDIOFILE", GetParam().diskFile, 1);
  Player().Play("cue.wav");
  EXPECT_FALSE(AudioIsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // A device that turns up later is not probed again: the probe is paid once.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Player().Play("cue.wav");
  EXPECT_FALSE(AudioIsOpen());
  player_.reset();
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Machines, NoDeviceTest,
                         ::testing::Values(
                             // No audio system at all: starting SDL's audio fails.
                             NoDeviceCase{"NoDriver", "varnelle-no-such-driver", nullptr},
                             // An audio system whose device will not open, as on a machine without
                             // a sound card: SDL starts, the mixer fails.
                             NoDeviceCase{"DeviceWillNotOpen", "disk",
                                          "/nonexistent-varnelle-dir/out.raw"}),
                         testing::CaseName());

TEST_F(SoundPlayerTest, DestructionClosesEverythingAndANewPlayerStartsAfresh) {
  WriteTone(programDir_ / "cue.wav", 30);
  Player();
  EXPECT_EQ(SDL_WasInit(0), 0u) << "the device opens only at the first sound";
  Player().Play("cue.wav");
  ASSERT_EQ(Playing(0), 1);
  player_.reset();
  EXPECT_FALSE(AudioIsOpen());
  EXPECT_EQ(SDL_WasInit(0), 0u);

  Player().Play("cue.wav");
  EXPECT_EQ(Playing(0), 1);
}

}  // namespace
}  // namespace varnelle
