#pragma once
// Whole-file writes that leave either the old or the new content on disk, never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/types.h>

namespace platform::win {

// Writes bytes to a temporary file in the same folder, fsyncs it, gives it `mode`, renames it
// over `path` and fsyncs the folder. Throws std::system_error naming the path on failure; the
// temporary file is removed then. Temporary files of `path` that a killed writer left behind
// (ours, and locked by no live writer) are removed first.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

// The same atomic replacement without the two flushes, for files made afresh from other files
// at every use (an expanded page): readers see the old or the new content, never a mix, but
// after a power cut the file may be lost, which costs nothing as it is made again.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

// The mode of every file the program keeps to its user: secrets (passwords, keys, pages showing
// them) and the records of the user's network and PC (search results, reports, rollback marks).
inline constexpr mode_t kPrivateFileMode = 0600;

// The writer for files that hold secrets (passwords, keys, pages showing them): atomic, and
// readable by the owner only.
inline void WritePrivateFile(const std::filesystem::path& path, std::string_view bytes) {
  WriteFileAtomically(path, bytes, kPrivateFileMode);
}

// A private file made afresh at every use (an expanded page showing secrets): atomic and
// readable by the owner only, not flushed to disk.
inline void ReplacePrivateFile(const std::filesystem::path& path, std::string_view bytes) {
  ReplaceFileAtomically(path, bytes, kPrivateFileMode);
}

// The whole file, or nullopt when it does not exist. Throws std::system_error on other errors.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The whole file; throws Error(message naming the path) when it is missing or unreadable.
template <class Error>
std::string ReadExistingFile(const std::filesystem::path& path) {
  std::optional<std::string> text;
  try {
    text = ReadWholeFile(path);
  } catch (const std::system_error& e) {
    throw Error(e.what());
  }
  if (!text) throw Error("cannot open '" + path.string() + "': no such file");
  return std::move(*text);
}

}  // namespace platform::win
