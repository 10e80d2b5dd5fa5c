#include "shell/sound/sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace varnelle {

namespace {

namespace fs = std::filesystem;

// The mixer by its run-time name; it brings SDL itself along.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
// Only to keep the ALSA library's complaints off stderr on a machine without
// sound; the player works the same without it.
constexpr const char* kAlsaLibrary = "libasound.so.2";

// Cues last well under a second; anything far bigger is not one of ours and
// would stall the game while it loads.
constexpr long long kLargestWave = 16 << 20;

// A small buffer keeps the cue close to the click that asked for it.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

// On a machine without a sound card the ALSA library writes its failed
// probes to stderr; the player is meant to be silent there, so are they.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

bool IsPlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

template <typename F>
bool Find(void* library, const char* name, F*& function) {
  function = reinterpret_cast<F*>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

// The few functions of SDL and SDL2_mixer the player calls, looked up in
// the library once it is loaded. The library stays loaded for the rest of
// the run: SDL is not meant to be unloaded.
struct SoundPlayer::Mixer {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_Init) Init = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_Quit) Quit = nullptr;
  decltype(&SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;

  // Null when the library or one of its functions is missing.
  static std::unique_ptr<Mixer> Load(const std::string& file) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto m = std::make_unique<Mixer>();
    const bool complete =
        Find(library, "SDL_SetHint", m->SetHint) && Find(library, "SDL_Init", m->Init) &&
        Find(library, "SDL_QuitSubSystem", m->QuitSubSystem) &&
        Find(library, "SDL_Quit", m->Quit) && Find(library, "SDL_RWFromFile", m->RWFromFile) &&
        Find(library, "Mix_OpenAudio", m->OpenAudio) &&
        Find(library, "Mix_AllocateChannels", m->AllocateChannels) &&
        Find(library, "Mix_LoadWAV_RW", m->LoadWAV_RW) &&
        Find(library, "Mix_PlayChannelTimed", m->PlayChannelTimed) &&
        Find(library, "Mix_HaltChannel", m->HaltChannel) &&
        Find(library, "Mix_FreeChunk", m->FreeChunk) &&
        Find(library, "Mix_CloseAudio", m->CloseAudio);
    if (!complete) return nullptr;
    return m;
  }
};

SoundPlayer::SoundPlayer(std::string programDirectory, std::string dataDirectory)
    : programDirectory_(std::move(programDirectory)),
      dataDirectory_(std::move(dataDirectory)),
      library_(kMixerLibrary) {}

SoundPlayer::~SoundPlayer() {
  if (audio_ == Audio::kOpen) {
    mixer_->HaltChannel(-1);
    for (auto& [path, loaded] : chunks_) mixer_->FreeChunk(loaded.chunk);
    mixer_->CloseAudio();
  }
  if (sdlStarted_) mixer_->Quit();
}

void SoundPlayer::UseLibrary(std::string file) { library_ = std::move(file); }

void SoundPlayer::Play(const std::string& file) {
  const std::string path = Locate(file);
  if (path.empty() || !EnsureAudio()) return;
  Mix_Chunk* chunk = Load(path);
  if (chunk == nullptr) return;
  // One channel only: starting on it stops whatever it still plays.
  mixer_->PlayChannelTimed(0, chunk, 0, -1);
}

// Loads the library and opens the device at the first sound. A failure is
// final for the run, so a machine without sound pays for the probe once.
bool SoundPlayer::EnsureAudio() {
  if (audio_ != Audio::kNotTried) return audio_ == Audio::kOpen;
  audio_ = Audio::kUnavailable;
  mixer_ = Mixer::Load(library_);
  if (!mixer_) return false;
  // SDL opens ALSA itself; quieting it first reaches the same library.
  if (void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(QuietAlsa);
    }
  }
  // Ctrl+C and the window system's close must keep reaching the program.
  mixer_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  mixer_->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Varnelle");
  if (mixer_->Init(SDL_INIT_AUDIO) != 0) return false;
  sdlStarted_ = true;
  if (mixer_->OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    mixer_->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer_->AllocateChannels(1);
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

// The chunk for the file as it is now: the kept one while the file's size
// and modification time are those it was read with, otherwise read afresh.
Mix_Chunk* SoundPlayer::Load(const std::string& path) {
  struct stat now {};
  if (stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return nullptr;
  auto found = chunks_.find(path);
  if (found != chunks_.end() && found->second.size == now.st_size &&
      found->second.written.tv_sec == now.st_mtim.tv_sec &&
      found->second.written.tv_nsec == now.st_mtim.tv_nsec) {
    return found->second.chunk;
  }
  Mix_Chunk* chunk = nullptr;
  if (now.st_size <= kLargestWave) {
    chunk = mixer_->LoadWAV_RW(mixer_->RWFromFile(path.c_str(), "rb"), 1);
  }
  // A file that will not load now keeps the sound it had (it may still be
  // playing); it is tried again at its next cue.
  if (chunk == nullptr) return nullptr;
  if (found != chunks_.end()) {
    mixer_->FreeChunk(found->second.chunk);  // stops it if it still plays
    chunks_.erase(found);
  }
  chunks_.emplace(path, Loaded{now.st_size, now.st_mtim, chunk});
  return chunk;
}

}  // namespace varnelle
