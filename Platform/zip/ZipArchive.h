#pragma once
// A new ZIP archive written with minizip: members are files of a base folder, each stored under
// its name relative to that folder (subfolders as "a/b.txt"), deflated. The archive is built in
// a temporary file beside its target and renamed into place by Close(), so a failure, or an
// archive never closed, leaves neither a half archive nor the temporary file behind.
//
//     platform::zip::ZipArchive archive("/home/u/LX110303140509.ZIP", workFolder);
//     archive.AddFile("log.txt");
//     archive.Close();

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform::zip {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ZipArchive {
 public:
  // Creates the temporary file; throws ZipError when it cannot be made.
  ZipArchive(std::filesystem::path archive, std::filesystem::path baseFolder);
  // An archive not closed is dropped.
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Adds the file `name` of the base folder under that name. Throws ZipError for a missing or
  // unreadable file, a name that leaves the base folder, or a write failure; the archive is
  // then dropped.
  void AddFile(const std::string& name);
  // Finishes the archive and renames it into place; throws ZipError on failure (nothing is left).
  void Close();

 private:
  [[noreturn]] void Fail(const std::string& message);
  void Drop();

  std::filesystem::path archive_, base_, temporary_;
  void* zip_ = nullptr;
};

}  // namespace platform::zip
