// Edition B: a retained board picture, time and mines in the caption.
#include "shell/program.h"

int main(int argc, char** argv) { return varnelle::RunProgram(varnelle::Edition::B, argc, argv); }
