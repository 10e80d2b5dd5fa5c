#pragma once
// The settings file: the player's choices and the best-time table, read once
// by the first new game of a run and written in full when the program ends.

#include <string>

#include "rules/game.h"

namespace varnelle {

// The settings file beside the program: the program directory recorded by
// NewGame, a separator unless the directory already ends in one, then the
// file name; leading blanks removed.
std::string SettingsPath(const Game& game);

// Reads every key of the game's edition in reading order and applies each at
// once, from game.settingsFile.read, else from SettingsPath. Sizes beyond
// what a board can hold are pulled to the nearest valid board, so the loaded
// board is always playable. Temporary files that a killed save left beside
// the file to be written are removed first. When either file is not a
// regular file or is larger than kProfileFileLimit, one message names it and
// the defaults stay; the run's saves then leave it alone.
void LoadSettings(Game& game);

// Writes every key of the game's edition in write order, to
// game.settingsFile.write (making its folder first when asked), else to
// SettingsPath, in one replacement of the file. When it fails (also when
// there is nowhere to write) nothing is written, and the message box is shown
// once for every key of the edition. Returns false when it failed (a file
// the start chose to leave alone is no failure).
bool SaveSettings(Game& game);

// Wires hooks.LoadSettings and hooks.CheckBestTime to this subsystem.
void InstallSettingsHooks(Game& game);

}  // namespace varnelle
