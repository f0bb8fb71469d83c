#include "Platform/win/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::win {
namespace {

std::string SystemError(int error) { return std::strerror(error); }

// Why a folder or file may not hold the lock, or empty: it must belong to uid and be closed to
// writers other than its owner (a folder: closed to everyone else).
std::string Unsafe(const struct stat& info, uid_t uid, bool folder) {
  if (info.st_uid != uid)
    return "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  const mode_t others = folder ? (S_IRWXG | S_IRWXO) : (S_IWGRP | S_IWOTH);
  if (info.st_mode & others) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return std::string("its mode ") + mode + " lets other users in";
  }
  return {};
}

// The folder as the user's own, never through a symbolic link.
bool IsOwnPrivateFolder(const std::string& path, uid_t uid) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         Unsafe(info, uid, true).empty();
}

}  // namespace

std::string NamedMutex::ChooseFolder(uid_t uid, const std::string& runtimeDir,
                                     const std::string& tempDir, const std::string& rootFolder) {
  // Under sudo the caller's runtime folder may be passed on; it is not root's.
  if (IsOwnPrivateFolder(runtimeDir, uid)) return runtimeDir;
  if (uid == 0) return rootFolder;
  return tempDir + "/routelynx-" + std::to_string(uid);
}

std::string NamedMutex::FileSafe(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

NamedMutex::NamedMutex(std::string folder, const std::string& name)
    : folder_(std::move(folder)), lockName_(FileSafe(name) + ".lock") {}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) ::close(fd_);  // the lock ends with the descriptor
}

bool NamedMutex::Fail(std::string reason) {
  error_ = std::move(reason);
  return false;
}

bool NamedMutex::TryLock() {
  if (fd_ >= 0) return true;
  error_.clear();
  const uid_t uid = ::geteuid();
  const std::string lockPath = folder_ + "/" + lockName_;
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
    return Fail("Cannot create the lock folder " + folder_ + ": " + SystemError(errno));
  // Everything below goes through the opened folder, so nobody can swap a path in between.
  const int dirFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return Fail("Cannot open the lock folder " + folder_ + ": " + SystemError(errno));
  struct stat info {};
  std::string unsafe = ::fstat(dirFd, &info) == 0 ? Unsafe(info, uid, true) : SystemError(errno);
  if (!unsafe.empty()) {
    ::close(dirFd);
    return Fail("The lock folder " + folder_ + " cannot be used: " + unsafe);
  }
  const int fd =
      ::openat(dirFd, lockName_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int openError = errno;
  ::close(dirFd);
  if (fd < 0) {
    if (openError == ELOOP) return Fail("The lock " + lockPath + " is a symbolic link");
    return Fail("Cannot open the lock " + lockPath + ": " + SystemError(openError));
  }
  unsafe = ::fstat(fd, &info) != 0  ? SystemError(errno)
           : !S_ISREG(info.st_mode) ? std::string("it is not a plain file")
                                    : Unsafe(info, uid, false);
  if (!unsafe.empty()) {
    ::close(fd);
    return Fail("The lock " + lockPath + " cannot be used: " + unsafe);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return true;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return false;
  return Fail("Cannot lock " + lockPath + ": " + SystemError(err));
}

}  // namespace platform::win
