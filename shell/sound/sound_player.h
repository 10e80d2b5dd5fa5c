#pragma once
// Plays the game's wave files in the background through SDL2_mixer.
//
// A file name without a directory is looked for first in the current
// directory, then in the program's directory, then in the installed data
// folder. Everything fails quietly: a
// missing or unplayable file, or a machine without a sound device, gives
// silence and never a message.

#include <map>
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

 private:
  enum class Audio { kNotTried, kOpen, kUnavailable };

  bool EnsureAudio();
  std::string Locate(const std::string& file) const;
  Mix_Chunk* Load(const std::string& path);

  std::string programDirectory_;
  std::string dataDirectory_;
  Audio audio_ = Audio::kNotTried;
  bool sdlStarted_ = false;
  // Loaded chunks by full path; nullptr remembers a file that would not load.
  std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace varnelle
