#pragma once
// Plays the game's wave files in the background through SDL2_mixer.
//
// The mixer library is loaded at the first sound, not at start-up: with
// sound off the program loads no audio library at all. A file name without
// a directory is looked for first in the current directory, then in the
// program's directory, then in the installed data folder. A loaded file is
// kept until its size or modification time changes, so a wave file replaced
// or repaired during a run is heard at its next cue. Everything fails
// quietly: a missing or unplayable file, a missing mixer library or a
// machine without a sound device gives silence and never a message.

#include <ctime>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace varnelle {

class SoundPlayer {
 public:
  // programDirectory: where the program's own files lie, searched after the
  // current directory; dataDirectory: the installed data folder, searched
  // last (empty: none).
  explicit SoundPlayer(std::string programDirectory, std::string dataDirectory = {});
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts the file and returns at once. A sound still playing is cut off by
  // the new one; a file that cannot be found or played leaves it alone.
  void Play(const std::string& file);

  // The mixer library loaded at the first sound (the system's SDL2_mixer
  // unless changed before then).
  void UseLibrary(std::string file);

 private:
  enum class Audio { kNotTried, kOpen, kUnavailable };
  struct Mixer;  // the library's functions

  // A loaded file and what it looked like when it was read.
  struct Loaded {
    long long size = 0;
    timespec written{};
    Mix_Chunk* chunk = nullptr;
  };

  bool EnsureAudio();
  std::string Locate(const std::string& file) const;
  Mix_Chunk* Load(const std::string& path);

  std::string programDirectory_;
  std::string dataDirectory_;
  std::string library_;
  std::unique_ptr<Mixer> mixer_;
  Audio audio_ = Audio::kNotTried;
  bool sdlStarted_ = false;
  // Chunks by full path. A file that would not load is not kept: it is
  // tried again at its next cue.
  std::map<std::string, Loaded> chunks_;
};

}  // namespace varnelle
