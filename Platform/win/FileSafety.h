#pragma once
// Checks and flushes for files that must survive a crash or that only this user may change.

#include <filesystem>

namespace platform::win {

// Writes the file's data and its folder entry to disk; false when either could not be synced.
bool SyncFileToDisk(const std::filesystem::path& path) noexcept;

// A regular file (a link does not count) owned by this process's effective user that neither its
// group nor others may write: a file the program may trust as its own.
bool IsOwnUnsharedFile(const std::filesystem::path& path) noexcept;

}  // namespace platform::win
