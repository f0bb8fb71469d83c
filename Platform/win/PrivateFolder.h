#pragma once
// A working folder of the program's own, for files that must not be shared with other users or
// runs: a new folder with a unique name, mode 0700.
#include <filesystem>
#include <string>

namespace platform::win {

// Makes "<parent>/<prefix>XXXXXX" (mkdtemp); throws std::system_error when it cannot.
std::filesystem::path MakePrivateFolder(const std::filesystem::path& parent,
                                        const std::string& prefix);

// Whether this process can make a new file in folder: tries one and removes it again, so
// read-only mounts, ACLs and the rights of the user all count, not only the mode bits.
bool CanCreateFilesIn(const std::filesystem::path& folder);

}  // namespace platform::win
