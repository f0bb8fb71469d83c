#pragma once

namespace devsim {

// The path of the devsim-ftpd script in the source tree. It is defined in a source that the build
// generates (FtpdScript.cpp in the build folder), not on the compile command line, so that every
// other file compiles the same in every checkout and the compiler cache serves a clone elsewhere.
extern const char* const kFtpdScript;

}  // namespace devsim
