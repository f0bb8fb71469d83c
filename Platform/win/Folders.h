#pragma once
// Folders the program works in.
#include <filesystem>

namespace platform::win {

// The folder of the running executable, whatever the environment says; empty when unknown.
std::filesystem::path ExecutableFolder();
// The folder of the running executable; $ROUTELYNX_PROGRAM_DIR when set (tests).
std::filesystem::path ProgramFolder();
// The user's desktop: $XDG_DESKTOP_DIR, else XDG_DESKTOP_DIR of user-dirs.dirs, else $HOME/Desktop.
std::filesystem::path DesktopFolder();
// $TMPDIR or /tmp.
std::filesystem::path TemporaryFolder();

}  // namespace platform::win
