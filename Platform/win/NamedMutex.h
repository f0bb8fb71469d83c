#pragma once
// A named mutex between processes of one user: a lock file held with flock(2) while the owner
// runs. The lock ends with the owning process, so a crashed owner never leaves it taken.
//
// The lock folder and file must be the user's own: a folder or file that is a symbolic link,
// belongs to another user or is open to other writers is refused rather than used.
#include <string>
#include <sys/types.h>

namespace platform::win {

class NamedMutex {
 public:
  // The lock is `folder`/`name`.lock, with spaces in the name made underscores.
  NamedMutex(std::string folder, const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // The folder only this user can own: runtimeDir when it is the user's own and closed to
  // everyone else; else rootFolder for root and a per-user folder under tempDir for others.
  static std::string ChooseFolder(uid_t uid, const std::string& runtimeDir,
                                  const std::string& tempDir,
                                  const std::string& rootFolder = "/run/routelynx");
  // A name safe as a file name in the lock folder.
  static std::string FileSafe(std::string name);

  // True when this process now owns the mutex. False when another process owns it (Error() is
  // empty) or when the lock cannot be made safely (Error() says why).
  bool TryLock();
  const std::string& Error() const { return error_; }
  const std::string& Folder() const { return folder_; }

 private:
  bool Fail(std::string reason);

  std::string folder_;
  std::string lockName_;
  std::string error_;
  int fd_ = -1;
};

}  // namespace platform::win
