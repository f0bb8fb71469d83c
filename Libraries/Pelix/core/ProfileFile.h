#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pelix {

// An INI file read and written with the profile semantics the server's files rely on: section and
// key names compare case-insensitively, the first of two equal keys wins, a value is the trimmed
// text after the first '='; a write keeps every other line in its place. Every write reaches the
// disk before it returns (temporary file, fsync, rename, fsync of the folder), so a kill or a power
// cut leaves the old or the new file, never a mix.
class ProfileFile {
 public:
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }

  // Re-reads the file; a missing or unreadable file reads as empty.
  void Reload();

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback = {}) const;
  unsigned long GetNumber(const std::string& section, const std::string& key, unsigned long fallback) const;
  std::vector<std::string> Sections() const;

  // Sets one or several values and writes the file durably. False when the file cannot be written;
  // the file on disk is then unchanged.
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  struct Assignment {
    std::string section, key, value;
  };
  bool SetAll(const std::vector<Assignment>& assignments);

 private:
  void apply(const Assignment& a);
  bool save() const;

  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace pelix
