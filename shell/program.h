#pragma once
// Runs one of the two programs: the edition decides everything else.

#include "rules/game.h"

namespace varnelle {

int RunProgram(Edition edition, int argc, char** argv);

}  // namespace varnelle
