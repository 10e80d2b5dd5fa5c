#pragma once
// Where an installed program finds its files: the settings file and the
// folder of its wave files. Both are worked out from the program's own
// folder, so a copied or relocated install keeps working.

#include <string>

#include "rules/game.h"

namespace varnelle {

// The player's configuration folder: XDG_CONFIG_HOME when it is an absolute
// path, else HOME's ".config"; empty when neither is known.
std::string ConfigHome(const char* xdgConfigHome, const char* home);

// The settings file stays beside the program whenever it can be written
// there (the file is writable, or it is absent and the folder is writable),
// so an unpacked copy keeps its file and both editions share it. Otherwise
// the file lives in <configHome>/varnelle/, whose folder the first save
// creates; until that file exists, a file beside the program (defaults left
// by an administrator) is read in its place. An empty configHome keeps the
// file beside the program. Decided once, at start-up.
SettingsLocation ChooseSettingsLocation(const std::string& programDirectory,
                                        const std::string& configHome);

// The installed data folder, at the same place relative to the program as
// the install put it (dataFromProgram, for example "../share/varnelle").
std::string DataDirectory(const std::string& programDirectory, const std::string& dataFromProgram);

}  // namespace varnelle
