/*
 * Makes the folders above a file path one by one from the top down, then checks that the last one
 * is there.
 */
#include "settings/settings_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace varnelle {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MakeSettingsFolder(const std::string& filePath) {
  const size_t slash = filePath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = filePath.substr(0, slash);
  if (IsFolder(folder)) return true;
  // From the top down, each separator ends one folder of the way.
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    // EEXIST also comes back when a plain file has this name; the next mkdir or the final IsFolder
    // then fails.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsFolder(folder);
}

}  // namespace varnelle
