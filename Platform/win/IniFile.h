#pragma once
// INI files with the Windows profile semantics: section and key names compare case-insensitively,
// the first of two equal sections or keys wins, values are trimmed and lose one pair of
// surrounding quotes. Every call reads the file as it is on disk; every write rewrites it at
// once (atomically), keeping all other lines, comments, their order and each line's end as read
// (new lines take the first line's).
// Reading never creates the file. Safe to use from several threads and several IniFile objects
// on one file; other processes writing the same file at the same moment are not locked out.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform::win {

// A write that fails, or a name or value that cannot be written (line breaks, "]" in a section
// name, "=" in a key name).
class IniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniFile {
 public:
  // `mode` is given to the file at every write (0600 for files that hold secrets).
  explicit IniFile(std::filesystem::path path, mode_t mode = 0644);

  const std::filesystem::path& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Decimal or hexadecimal ("$1F", "0x1F") 32-bit integer; anything else gives the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // ReadInteger(...) != 0.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

  // Key names of the section in file order, each once.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Section names in file order, each once.
  std::vector<std::string> ReadSections() const;
  // (key, value) pairs of the section, as ReadString gives them.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view section) const;
  // True when the section has at least one key.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Removes every section of that name with its lines.
  void EraseSection(std::string_view section);
  // Removes every section of that name and writes it anew at the file's end with the values in
  // their order, in one write: a reader sees the old section or the whole new one.
  void ReplaceSection(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& values);
  // Removes the key (each line of it) from the section.
  void DeleteKey(std::string_view section, std::string_view key);

  // Delphi StrToIntDef over an INI value: optional sign, decimal or "$"/"0x" hexadecimal.
  static bool ParseInteger(std::string_view text, int& value);

 private:
  struct Content;
  // Writers load forWriting: an existing file that cannot be read then throws IniFileError.
  Content Load(bool forWriting = false) const;
  void Store(const Content& content);

  std::filesystem::path path_;
  mode_t mode_;
};

}  // namespace platform::win
