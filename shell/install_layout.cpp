/*
 * Turns folder names into file locations, with an empty string standing for an unknown folder; the
 * configuration folder counts only when the place beside the program cannot be written.
 */
#include "shell/install_layout.h"

#include <unistd.h>

#include <filesystem>

#include "settings/profile.h"
#include "settings/settings_texts.h"

namespace varnelle {

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// An unset, empty or relative value counts as missing, so XDG_CONFIG_HOME set to "conf" falls
// through to HOME.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string ConfigHome(const char* xdgConfigHome, const char* home) {
  if (Absolute(xdgConfigHome)) return xdgConfigHome;
  if (Absolute(home)) return (fs::path(home) / ".config").string();
  return {};
}

SettingsLocation ChooseSettingsLocation(const std::string& programDirectory,
                                        const std::string& configHome) {
  const std::string folder = programDirectory.empty() ? std::string(".") : programDirectory;
  const std::string beside = (fs::path(folder) / std::string(text::kSettingsFile)).string();
  // An existing file is tested itself, so a writable folder does not make up for an unwritable
  // file in it.
  const bool besideUsable = Exists(beside) ? WritableByPlayer(beside) : WritableByPlayer(folder);
  if (besideUsable || configHome.empty()) return {};
  SettingsLocation location;
  location.write = (fs::path(configHome) / "varnelle" / std::string(text::kSettingsFile)).string();
  location.makeFolder = true;
  if (Exists(location.write)) location.read = location.write;
  return location;
}

std::string DataDirectory(const std::string& programDirectory, const std::string& dataFromProgram) {
  if (programDirectory.empty() || dataFromProgram.empty()) return {};
  // The ".." is resolved as text, without following symbolic links: "/opt/v/bin" with
  // "../share/varnelle" gives "/opt/v/share/varnelle".
  return (fs::path(programDirectory) / dataFromProgram).lexically_normal().string();
}

}  // namespace varnelle
