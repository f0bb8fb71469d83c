#pragma once
// Where the tests find this build's programs, libraries and files.
//
// The paths are absolute and differ between checkouts, so they live in one source file that the
// build generates (BuildPaths.cpp in the build folder, written by tests/CMakeLists.txt) and never
// on a compiler command line or in a header: every other file then compiles to the same text in
// every checkout, and the compiler cache serves a fresh clone in another folder. Keep it so: no
// build path in a compile definition, no string literal glued to these names (build the string
// at run time: std::string(kProgramDir) + "/device.xml").
//
// A path whose target this build does not make is not defined; a test that names it then fails
// to link.

namespace build_paths {

extern const char* const kSourceDir;   // the source tree
extern const char* const kBinaryDir;   // the build tree
extern const char* const kProgramDir;  // the sample program folder (build/program)

extern const char* const kKestrum;       // Kestrum.so
extern const char* const kPelix;         // Pelix.so
extern const char* const kRegsvr32;      // the registration tool
extern const char* const kPlainLibrary;  // a library without server exports (the com tests)
extern const char* const kTessaly;       // the companion program Tessaly
extern const char* const kDravolt;       // the companion program Dravolt
extern const char* const kXmlCodec;      // the XML codec tool
extern const char* const kSearchOnce;    // pelix_search_once (the search benchmark)
extern const char* const kStorageDeviceResponder;  // storage_device_responder
extern const char* const kBareWindow;              // bench_bare_window (the start benchmark)

extern const char* const kDevsim;                 // the simulated device's program
extern const char* const kE2eTests;               // the end-to-end walks' test program
extern const char* const kDevsimProfileDir;       // its sample profiles (tools/devsim/profiles)
extern const char* const kDevsimModelProfileDir;  // the profiles the build makes of data/models

}  // namespace build_paths
