/*
 * Finds the folder where the search server keeps its files, and deletes files while reporting only
 * success or failure.
 */
#include "Libraries/Pelix/core/HostDirectory.h"

#include "Platform/win/Folders.h"

#include <cstdlib>
#include <filesystem>

namespace pelix::core {

std::string GetHostDirectory() {
  // An empty variable counts as unset; a set one gets a trailing slash when it lacks one.
  if (const char* overridden = std::getenv("ROUTELYNX_PELIX_HOST_DIR"); overridden && *overridden) {
    std::string dir = overridden;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  const std::string folder = platform::win::ExecutableFolder().string();
  if (folder.empty()) return "./";
  return folder.back() == '/' ? folder : folder + '/';
}

bool DeleteFileQuietly(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is removed as a link, while a real
  // folder is refused.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return false;
  return std::filesystem::remove(path, error);
}

}  // namespace pelix::core
