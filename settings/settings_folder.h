#pragma once
// The folder of a settings file kept in the player's own configuration
// folder, made when the first save needs it.

#include <string>

namespace varnelle {

// Creates every missing folder on the way to the file's folder, each with
// mode 0700 (private to the player, as configuration folders are). Folders
// already there are left as they are. False when the folder is not there
// afterwards; the save then reports its failed writes as usual.
bool MakeSettingsFolder(const std::string& filePath);

}  // namespace varnelle
