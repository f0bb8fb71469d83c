#include "Platform/win/AtomicFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::win {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::system_error(error, std::generic_category(), what + " '" + path.string() + "'");
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open folder", folder, errno);
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (rc != 0 && error != EINVAL) Fail("cannot sync folder", folder, error);
}

constexpr std::string_view kUniqueSuffix = "XXXXXX";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds an exclusive flock on its temporary file until the rename. One that nobody
// holds was left by a writer that died before the rename: a full copy of the target, secrets
// included, which nothing else would ever remove. Files of other users are left alone.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueSuffix.size()) continue;
    const int fd =
        ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file beside the target, locked for as long as it is open.
int CreateLockedTemporaryFile(const std::filesystem::path& folder,
                              const std::filesystem::path& path, std::string& name) {
  const std::string prefix = "." + path.filename().string() + ".tmp.";
  RemoveStaleTemporaryFiles(folder, prefix);
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = (folder / (prefix + std::string(kUniqueSuffix))).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) Fail("cannot create a temporary file for", path, errno);
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        Fail("cannot lock a temporary file for", path, error);
      }
    }
    // Another writer's clean-up may have taken the file for a dead writer's between its
    // creation and the lock; then it is gone and a new one is made.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(held, named))
      return fd;
    ::close(fd);
  }
  Fail("cannot keep a temporary file for", path, EAGAIN);
}

void WriteAndRename(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                    bool flush) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern;
  const int fd = CreateLockedTemporaryFile(folder, path, pattern);
  const std::filesystem::path temporary = pattern;
  auto abandon = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    ::close(fd);
    Fail(what, path, error);
  };
  if (::fchmod(fd, mode) != 0) abandon("cannot set the mode of", errno);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("cannot write", errno);
    }
    done += static_cast<size_t>(n);
  }
  if (flush && ::fsync(fd) != 0) abandon("cannot sync", errno);
  // Renamed while still open and locked, so no clean-up takes it for a dead writer's; the data
  // is on disk after the fsync, so closing cannot lose any.
  if (::rename(temporary.c_str(), path.c_str()) != 0) abandon("cannot replace", errno);
  ::close(fd);
  if (flush) SyncFolder(folder);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  WriteAndRename(path, bytes, mode, true);
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  WriteAndRename(path, bytes, mode, false);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  std::string text;
  // Room for the whole file at once: a large file (the scenario is megabytes) is then not copied
  // again at each doubling of the string. The size is only a hint; the loop reads to the end.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    text.reserve(static_cast<size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace platform::win
