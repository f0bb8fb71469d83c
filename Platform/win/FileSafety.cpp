/*
 * Flushes a file and then the folder holding it to disk, and checks that a path is a regular file
 * of this user that group and others cannot write; both return false on any failure instead of
 * throwing.
 */
#include "Platform/win/FileSafety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::win {
namespace {

bool Sync(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

bool SyncFileToDisk(const std::filesystem::path& path) noexcept {
  if (!Sync(path, O_RDONLY)) return false;
  // A bare file name has no parent path, so "." stands for the current folder.
  return Sync(path.has_parent_path() ? path.parent_path() : ".", O_RDONLY | O_DIRECTORY);
}

bool IsOwnUnsharedFile(const std::filesystem::path& path) noexcept {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         !(info.st_mode & (S_IWGRP | S_IWOTH));
}

}  // namespace platform::win
