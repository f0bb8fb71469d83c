#include "HostDirectory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace pelix {

std::string GetHostDirectory() {
  if (const char* overridden = std::getenv("ROUTELYNX_PELIX_HOST_DIR"); overridden && *overridden) {
    std::string dir = overridden;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string exe(buffer, static_cast<size_t>(n));
  auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

bool DeleteFileQuietly(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

bool SyncFileToDisk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ok = fsync(dirFd) == 0 && ok;
    close(dirFd);
  }
  return ok;
}

}  // namespace pelix
