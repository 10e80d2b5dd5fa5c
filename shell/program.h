#pragma once
// Runs one of the two programs: the edition decides everything else.

#include <string>

#include "rules/game.h"

namespace varnelle {

class GameWindow;

int RunProgram(Edition edition, int argc, char** argv);

// The arguments after the program's name, joined by single spaces: the
// game's switches act only when they are the whole command line. Taken
// before QApplication removes its own options from argv, so "/L -reverse"
// stays "/L -reverse".
std::string CommandLineOf(int argc, char** argv);

// Makes SIGTERM end the program as a close does: the window saves the
// settings (once, telling a failure on standard error, never in a box),
// then the event loops end.
void SaveOnTermination(GameWindow& window);

}  // namespace varnelle
