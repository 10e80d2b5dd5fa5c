/*
 * Chooses the settings path to read and the one to write, and tells an installed program from an
 * unpacked tree. ConfigHome, ConfigDirs and IsInstalled, which tests the path DataDirectory
 * builds, supply the fields of SettingsPlaces that ChooseSettingsLocation weighs. An empty string
 * stands for a path that could not be worked out. The code only inspects the file system; it
 * creates and changes nothing.
 */
#include "settings/install_layout.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "settings/profile.h"
#include "settings/settings_texts.h"

namespace varnelle {

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Null and "" both fail, so an unset and an empty variable are treated alike.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string SettingsFileIn(const std::string& folder) {
  return (fs::path(folder) / "varnelle" / std::string(text::kSettingsFile)).string();
}

}  // namespace

std::string ConfigHome(const char* xdgConfigHome, const char* home) {
  if (Absolute(xdgConfigHome)) return xdgConfigHome;
  if (!Absolute(home)) {
    // No usable HOME (a service, a cleared environment): the player's home
    // folder is still the one the system records.
    const passwd* entry = ::getpwuid(::geteuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (Absolute(home)) return (fs::path(home) / ".config").string();
  return {};
}

std::vector<std::string> ConfigDirs(const char* xdgConfigDirs) {
  std::vector<std::string> dirs;
  const std::string list = xdgConfigDirs != nullptr ? xdgConfigDirs : "";
  for (size_t start = 0; start <= list.size();) {
    // Without a further ':' find gives npos, which min turns into the list's end. "/a:/b" yields
    // "/a" from 0 to 2, then "/b" from 3 to 5; start becomes 6 and the loop ends.
    const size_t end = std::min(list.find(':', start), list.size());
    const std::string entry = list.substr(start, end - start);
    if (Absolute(entry.c_str())) dirs.push_back(entry);
    start = end + 1;
  }
  if (dirs.empty()) dirs.push_back("/etc/xdg");
  return dirs;
}

SettingsLocation ChooseSettingsLocation(const SettingsPlaces& places) {
  const std::string folder = places.programDirectory.empty() ? "." : places.programDirectory;
  const std::string beside = (fs::path(folder) / std::string(text::kSettingsFile)).string();
  // A save replaces the file by renaming a new one over it: the folder must
  // be writable, and the file too, as a read-only file is refused.
  const bool besideUsable =
      WritableByPlayer(folder) && (!Exists(beside) || WritableByPlayer(beside));
  if (!places.installed && (besideUsable || places.configHome.empty())) return {};

  SettingsLocation location;
  // Only an installed program gets here without a configHome, as a tree has already returned.
  if (places.configHome.empty()) {
    location.nowhere = true;
  } else {
    location.write = SettingsFileIn(places.configHome);
    location.makeFolder = true;
  }
  if (!location.write.empty() && Exists(location.write)) {
    location.read = location.write;
    return location;
  }
  // Only read is set to a default found here; write keeps the player's own path, so a save leaves
  // the administrator's file alone.
  for (const std::string& dir : places.configDirs) {
    if (Exists(SettingsFileIn(dir))) {
      location.read = SettingsFileIn(dir);
      return location;
    }
  }
  location.read = beside;  // read-only defaults beside the program, or nothing
  return location;
}

std::string DataDirectory(const std::string& programDirectory, const std::string& dataFromProgram) {
  if (programDirectory.empty() || dataFromProgram.empty()) return {};
  // Resolves ".." in the text alone: "/usr/bin" with "../share/varnelle" gives
  // "/usr/share/varnelle".
  return (fs::path(programDirectory) / dataFromProgram).lexically_normal().string();
}

bool IsInstalled(const std::string& dataDirectory) {
  struct stat st {};
  return !dataDirectory.empty() && ::stat(dataDirectory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace varnelle
