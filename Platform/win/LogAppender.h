#pragma once
// Appending to the wizard's and the servers' logs. Each entry goes out in one write(2) on a
// descriptor opened with O_APPEND, so entries of several threads or processes never interleave.
// Logs can hold what a device said: a new log is private to its owner (mode 0600), and a
// symbolic link planted at the name is refused rather than followed.
#include <filesystem>
#include <string_view>

namespace platform::win {

// Appends entry to the log at path, creating it when missing; separator goes before the entry
// when the log already holds something. Throws std::system_error naming the path on failure.
void AppendLogEntry(const std::filesystem::path& path, std::string_view entry,
                    std::string_view separator = {});

}  // namespace platform::win
