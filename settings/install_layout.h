#pragma once
// Where an installed program finds its files: the settings file and the
// folder of its wave files. Both are worked out from the program's own
// folder, so a copied or relocated install keeps working.

#include <string>
#include <vector>

#include "rules/game.h"

namespace varnelle {

// The player's configuration folder: XDG_CONFIG_HOME when it is an absolute
// path, else HOME's ".config", else the ".config" of the home folder the
// password database gives the effective user; empty when none is known.
std::string ConfigHome(const char* xdgConfigHome, const char* home);

// The folders that hold administrators' defaults: the absolute entries of
// XDG_CONFIG_DIRS in their order, or "/etc/xdg" when it names none.
std::vector<std::string> ConfigDirs(const char* xdgConfigDirs);

// What the choice of the settings file looks at.
struct SettingsPlaces {
  std::string programDirectory;
  // The program runs from an install (its data folder exists beside it): it
  // never writes beside itself, whoever runs it.
  bool installed = false;
  std::string configHome;               // ConfigHome()
  std::vector<std::string> configDirs;  // ConfigDirs()
};

// A tree the player unpacked or built keeps its settings file beside the
// program whenever a save can replace it there (the folder is writable, and
// so is the file when it exists), so both editions share it. Otherwise, and
// always for an installed program, the file lives in
// <configHome>/varnelle/Ostrel.INI, whose folder the first save creates.
// Until that file exists, the first varnelle/Ostrel.INI of the configDirs
// (an administrator's defaults) is read in its place, else the file beside
// the program. Without a configHome a tree keeps the file beside the
// program, and an installed program has nowhere to save. Decided once, at
// start-up.
SettingsLocation ChooseSettingsLocation(const SettingsPlaces& places);

// The installed data folder, at the same place relative to the program as
// the install put it (dataFromProgram, for example "../share/varnelle").
std::string DataDirectory(const std::string& programDirectory, const std::string& dataFromProgram);

// Whether the program runs from an install: its data folder exists.
bool IsInstalled(const std::string& dataDirectory);

}  // namespace varnelle
