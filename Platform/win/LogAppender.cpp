/*
 * Appends one entry to a log file. The separator and entry are joined into one buffer and written
 * through an O_APPEND descriptor, and any failure becomes std::system_error naming the path.
 */
#include "Platform/win/LogAppender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform::win {

void AppendLogEntry(const std::filesystem::path& path, std::string_view entry,
                    std::string_view separator) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  std::string buffer;
  struct stat info {};
  // The separator goes in only when the file already holds bytes, so a new or empty log starts
  // with the entry itself; a failed fstat also leaves the separator out.
  if (!separator.empty() && ::fstat(fd, &info) == 0 && info.st_size > 0) buffer = separator;
  buffer += entry;
  std::size_t written = 0;
  while (written < buffer.size()) {
    const ssize_t n = ::write(fd, buffer.data() + written, buffer.size() - written);
    // An interrupted write is retried, and a partial write goes on from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
    }
    written += static_cast<std::size_t>(n);
  }
  // A full disk or a quota may first show at the close.
  if (::close(fd) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

}  // namespace platform::win
