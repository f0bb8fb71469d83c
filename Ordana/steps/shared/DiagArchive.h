#pragma once
// What the archives for support share: a name from the local time, a private folder for the
// run's files, the program's log copied there cut of every secret once more, and the packing of
// the members the run made.

#include <filesystem>
#include <string>
#include <vector>

class QDateTime;
class TSetup;

namespace diagarchive {

// prefix + "yyMMddHHmmss" of the local time + ".ZIP".
std::string ArchiveName(const std::string& prefix, const QDateTime& now);

// A new folder of this run only (mode 0700) under the temporary folder, removed with everything
// in it when the object goes: nothing another user or an earlier run left can slip into the
// archive, and nothing of this run stays behind. Throws std::system_error when it cannot be made.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The log as written holds no secret; the copy is cut once more, so that an entry that reached
// the file some other way cannot carry one into the archive. Cut: every secret of the wizard
// state and the current device's password. Throws when source cannot be read or target written.
void CopyLogCut(const std::filesystem::path& source, const std::filesystem::path& target,
                const TSetup& state);

// Packs the files of folder named in members that exist there, in that order, into archive; the
// archive is whole or not there at all. Throws platform::zip::ZipError. Returns the members packed.
std::vector<std::string> Pack(const std::filesystem::path& archive,
                              const std::filesystem::path& folder,
                              const std::vector<std::string>& members);

}  // namespace diagarchive
