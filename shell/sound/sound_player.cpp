#include "shell/sound/sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef VARNELLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace varnelle {

namespace {

namespace fs = std::filesystem;

// Cues last well under a second; anything far bigger is not one of ours and
// would stall the game while it loads.
constexpr std::uintmax_t kLargestWave = 16u << 20;

// A small buffer keeps the cue close to the click that asked for it.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

#ifdef VARNELLE_HAVE_ALSA
// On a machine without a sound card the ALSA library writes its failed
// probes to stderr; the player is meant to be silent there, so are they.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

bool IsPlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

SoundPlayer::SoundPlayer(std::string programDirectory, std::string dataDirectory)
    : programDirectory_(std::move(programDirectory)), dataDirectory_(std::move(dataDirectory)) {}

SoundPlayer::~SoundPlayer() {
  if (audio_ == Audio::kOpen) {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
  }
  if (sdlStarted_) SDL_Quit();
}

void SoundPlayer::Play(const std::string& file) {
  const std::string path = Locate(file);
  if (path.empty() || !EnsureAudio()) return;
  Mix_Chunk* chunk = Load(path);
  if (chunk == nullptr) return;
  // One channel only: starting on it stops whatever it still plays.
  Mix_PlayChannel(0, chunk, 0);
}

// Opens the device at the first sound. A failure is final for the run, so a
// machine without sound pays for the probe once.
bool SoundPlayer::EnsureAudio() {
  if (audio_ != Audio::kNotTried) return audio_ == Audio::kOpen;
  audio_ = Audio::kUnavailable;
#ifdef VARNELLE_HAVE_ALSA
  snd_lib_error_set_handler(QuietAlsa);
#endif
  // Ctrl+C and the window system's close must keep reaching the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Varnelle");
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
  sdlStarted_ = true;
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(1);
  audio_ = Audio::kOpen;
  return true;
}

// The current directory first, as a bare file name is found by anyone else,
// then the program's directory, where the build puts the game's own files,
// then the installed data folder. Empty when none holds a plain file of that
// name.
std::string SoundPlayer::Locate(const std::string& file) const {
  std::error_code error;
  const fs::path here = fs::absolute(fs::path(file), error);
  if (!error && IsPlainFile(here)) return here.string();
  for (const std::string* folder : {&programDirectory_, &dataDirectory_}) {
    if (folder->empty()) continue;
    const fs::path there = fs::path(*folder) / file;
    if (IsPlainFile(there)) return there.string();
  }
  return {};
}

Mix_Chunk* SoundPlayer::Load(const std::string& path) {
  auto found = chunks_.find(path);
  if (found != chunks_.end()) return found->second;
  Mix_Chunk* chunk = nullptr;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size <= kLargestWave) chunk = Mix_LoadWAV(path.c_str());
  chunks_.emplace(path, chunk);
  return chunk;
}

}  // namespace varnelle
