/*
 * Helpers for a support archive. WorkFolder makes a private temporary folder and removes it with
 * its contents on destruction. CopyLogCut copies the log into the folder with secrets cut out, and
 * Pack zips the named files that exist there. The folder must still exist when Pack reads from it.
 */
#include "Ordana/steps/shared/DiagArchive.h"

#include <QDateTime>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Platform/win/Folders.h"
#include "Platform/win/PrivateFolder.h"
#include "Platform/zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace diagarchive {

std::string ArchiveName(const std::string& prefix, const QDateTime& now) {
  // The name has a resolution of one second, so two archives with the same prefix made in the same
  // second get the same name.
  return prefix + now.toString("yyMMddHHmmss").toStdString() + ".ZIP";
}

WorkFolder::WorkFolder()
    : path_(platform::win::MakePrivateFolder(platform::win::TemporaryFolder(), "routelynx-diag-")) {
}

WorkFolder::~WorkFolder() {
  // Errors are dropped because a destructor must not throw; a folder that cannot be removed stays
  // behind.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void CopyLogCut(const fs::path& source, const fs::path& target, const TSetup& state) {
  std::error_code error;
  // The error_code keeps is_regular_file from throwing, so a missing path also ends up at this
  // message.
  if (!fs::is_regular_file(source, error))
    throw std::runtime_error(source.string() + " is not a file");
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  std::ostringstream text;
  text << in.rdbuf();
  // bad() catches a read that fails partway; an empty file is read as empty text.
  if (in.bad()) throw std::runtime_error("cannot read " + source.string());
  std::vector<std::string> secrets = state.Secrets();
  if (state.CurrentDevice && !state.CurrentDevice->Password.empty())
    secrets.push_back(state.CurrentDevice->Password);
  AppendToFile(CleanLogText(text.str(), secrets), target.string(), false);
}

std::vector<std::string> Pack(const fs::path& archive, const fs::path& folder,
                              const std::vector<std::string>& members) {
  platform::zip::ZipArchive zip(archive, folder);
  std::vector<std::string> packed;
  for (const std::string& name : members) {
    // A member that was never written is skipped without error; the returned list tells which
    // members went in.
    if (!fs::exists(folder / name)) continue;
    zip.AddFile(name);
    packed.push_back(name);
  }
  zip.Close();
  return packed;
}

}  // namespace diagarchive
