// Edition A: draws its whole window itself, with LED counters.
#include "shell/program.h"

int main(int argc, char** argv) { return varnelle::RunProgram(varnelle::Edition::A, argc, argv); }
