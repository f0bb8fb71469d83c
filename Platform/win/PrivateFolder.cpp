/*
 * Makes new uniquely named folders with mkdtemp, and tests whether a folder accepts new files by
 * creating a probe file with mkstemp and then deleting it.
 */
#include "Platform/win/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <system_error>
#include <vector>

namespace platform::win {

std::filesystem::path MakePrivateFolder(const std::filesystem::path& parent,
                                        const std::string& prefix) {
  const std::string pattern = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp and mkstemp overwrite the trailing X's in place, so they need a writable,
  // NUL-terminated copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()))
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a folder in " + parent.string());
  return name.data();
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  const std::string pattern = (folder / ".write-probe-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  close(fd);
  unlink(name.data());
  return true;
}

}  // namespace platform::win
