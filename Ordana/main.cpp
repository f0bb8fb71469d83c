// The wizard program.
#include "Ordana/shell/ProgramMain.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
