/*
 * Builds a ZIP archive with minizip in a temporary file that mkstemp reserves beside the target.
 * AddFile streams one member at a time from the base folder, and Close finishes the archive,
 * flushes it to disk, sets its permissions and renames it over the target. Every failure goes
 * through Fail, which calls Drop to close the minizip handle and delete the temporary file before
 * throwing. After an exception the object therefore holds no open archive, and any later AddFile
 * or Close throws at once. The destructor also calls Drop, which removes the file of an archive
 * that was never closed.
 */
#include "Platform/zip/ZipArchive.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace platform::zip {
namespace {

namespace fs = std::filesystem;

// Accepts only a relative name with no "." or ".." component and no backslash, so base_ / name
// stays under the base folder: "logs/a.txt" passes, while "", "/etc/x", "a/../b" and "a\\b" fail.
bool SafeMemberName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (const auto& part : fs::path(name))
    if (part == ".." || part == ".") return false;
  return name.find('\\') == std::string::npos;
}

// Stamps the member with the file's modification time in local time, or with the current time when
// stat fails.
zip_fileinfo InfoOf(const fs::path& file) {
  zip_fileinfo info{};
  struct stat status {};
  const std::time_t when =
      ::stat(file.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
  std::tm local{};
  localtime_r(&when, &local);
  info.tmz_date.tm_sec = local.tm_sec;
  info.tmz_date.tm_min = local.tm_min;
  info.tmz_date.tm_hour = local.tm_hour;
  info.tmz_date.tm_mday = local.tm_mday;
  info.tmz_date.tm_mon = local.tm_mon;
  // std::tm counts years from 1900, while the ZIP date takes the full year.
  info.tmz_date.tm_year = local.tm_year + 1900;
  return info;
}

}  // namespace

ZipArchive::ZipArchive(fs::path archive, fs::path baseFolder)
    : archive_(std::move(archive)), base_(std::move(baseFolder)) {
  // A unique name beside the target, so the rename stays on one file system.
  std::string pattern =
      (archive_.parent_path() / ("." + archive_.filename().string() + ".XXXXXX")).string();
  // mkstemp rewrites the X's in place, so it needs a writable, NUL-terminated copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
    throw ZipError("cannot create the archive in " + archive_.parent_path().string() + ": " +
                   std::strerror(errno));
  // mkstemp only reserves the name; zipOpen64 opens the file again by that name.
  close(fd);
  temporary_ = name.data();
  zip_ = zipOpen64(temporary_.c_str(), APPEND_STATUS_CREATE);
  if (!zip_) {
    // A constructor that throws gets no destructor call, so the reserved file is removed here.
    fs::remove(temporary_);
    throw ZipError("cannot open the archive " + temporary_.string());
  }
}

ZipArchive::~ZipArchive() { Drop(); }

// Can run more than once. The result of zipClose is ignored because the archive is being
// discarded, and the error_code form keeps the destructor from throwing.
void ZipArchive::Drop() {
  if (zip_) zipClose(zip_, nullptr);
  zip_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    temporary_.clear();
  }
}

void ZipArchive::Fail(const std::string& message) {
  Drop();
  throw ZipError(message);
}

void ZipArchive::AddFile(const std::string& name) {
  // This check throws directly rather than through Fail, because an archive that is already
  // dropped has nothing left to drop.
  if (!zip_) throw ZipError("the archive " + archive_.string() + " is not open");
  if (!SafeMemberName(name)) Fail("not a member name inside the base folder: " + name);
  const fs::path file = base_ / name;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) Fail("no file to add to the archive: " + file.string());
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot read " + file.string());
  const zip_fileinfo info = InfoOf(file);
  if (zipOpenNewFileInZip64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
    Fail("cannot add " + name + " to the archive");
  std::vector<char> buffer(64 * 1024);
  // The last, shorter read sets eof and ends the loop, but gcount still reports its bytes. A 100
  // KiB file is written as 65536 bytes and then 36864.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<unsigned>(in.gcount());
    if (count > 0 && zipWriteInFileInZip(zip_, buffer.data(), count) != ZIP_OK)
      Fail("cannot write " + name + " into the archive");
  }
  // bad() tells a read error apart from the eof that normally ends the loop.
  if (in.bad()) Fail("cannot read " + file.string());
  if (zipCloseFileInZip(zip_) != ZIP_OK) Fail("cannot finish " + name + " in the archive");
}

void ZipArchive::Close() {
  if (!zip_) throw ZipError("the archive " + archive_.string() + " is not open");
  const int closed = zipClose(zip_, nullptr);
  // zip_ is cleared before the check so that Fail's Drop does not call zipClose a second time.
  zip_ = nullptr;
  if (closed != ZIP_OK) Fail("cannot finish the archive " + archive_.string());
  // The data is flushed before the rename, so the target is replaced only by contents that have
  // reached the disk.
  const int fd = open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!synced) Fail("cannot write the archive " + archive_.string());
  std::error_code error;
  fs::permissions(temporary_, fs::perms::owner_read | fs::perms::owner_write, error);
  fs::rename(temporary_, archive_, error);
  if (error) Fail("cannot write the archive " + archive_.string() + ": " + error.message());
  // Once cleared, the destructor's Drop no longer removes anything under the temporary name.
  temporary_.clear();
}

}  // namespace platform::zip
