/*
 * Builds the diagnostic archive. Work names it from the current time, creates a private work
 * folder and fills it with the PC report, the additional info, the device's files and console
 * reports when a current device is known, a commands report and the copied logs, then packs it
 * through WriteArchive. Each part that fails is logged and skipped. Only a folder that cannot be
 * made or an archive that cannot be packed is reported to the user through ReportFailure. Work
 * names "End" on every path that returns. WorkFolder is shared state: WorkFile joins names onto
 * it, so it must be set before any file is fetched.
 */
#include "Ordana/steps/router/TSADiag.h"

#include <QDateTime>
#include <filesystem>
#include <optional>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/router/DiagCollect.h"
#include "Ordana/steps/shared/DiagArchive.h"
#include "Platform/inet/FtpClient.h"

namespace fs = std::filesystem;

std::string TSADiag::ArchiveName(const QDateTime& now) {
  return diagarchive::ArchiveName("LX", now);
}

std::vector<std::string> TSADiag::ParsePowerlineList(const std::string& reply) {
  return diagcollect::PowerlineAddresses(reply);
}

std::string TSADiag::WorkFile(const std::string& name) const {
  return (fs::path(WorkFolder) / name).string();
}

void TSADiag::Log(const std::string& text) { Services().writeLog(text); }

StepResult TSADiag::Work() {
  TSetup& state = *Services().setup;
  // The name is stored in the set-up before anything can fail, so it is set even when the folder
  // cannot be made.
  state.DiagFileName = ArchiveName(Services().waits->Now());
  // The folder holds the device's configuration: it goes once it is packed, or on any error.
  std::optional<diagarchive::WorkFolder> work;
  try {
    work.emplace();
  } catch (const std::exception& e) {
    ReportFailure(e.what());
    return StepResult::Outcome("End");
  }
  // Must be set before FetchDeviceFiles, whose local paths all come from WorkFile.
  WorkFolder = work->Path().string();
  const TDev* device = state.CurrentDevice;
  const auto log = [this](const std::string& line) { Log(line); };
  diagcollect::WritePcReport(WorkFolder, log);
  diagcollect::LogAdditionalInfo(device, log);
  if (device) {
    FetchDeviceFiles(*device);
    try {
      diagcollect::GatherConsoleReports(*this, *device, WorkFolder, [this] { return Stopped(); });
    } catch (const std::exception& e) {
      // A part of the device layer the run lacks leaves the reports out, as a silent device does.
      Log("Can't connect to device! " + std::string(e.what()));
    }
  } else {
    Log("No current device: the device's files and reports are left out.");
  }
  diagcollect::WriteCommandsReport(WorkFolder, device, log);
  diagcollect::CopyLogs(state, WorkFolder, log);
  WriteArchive();
  return StepResult::Outcome("End");
}

void TSADiag::FetchDeviceFiles(const TDev& device) {
  const std::string& model = device.Model;
  // Models whose dialect has noDiagnosticFiles fetch nothing; the R720W group reads config.dat
  // over the web instead of FTP.
  if (ModelDialectOf(model).noDiagnosticFiles) return;
  if (ModelGroupOf(model) == ModelGroup::R720W)
    return diagcollect::FetchWebConfig(
        device, WorkFile("config.dat"), [this](const std::string& line) { Log(line); },
        [this] { return Stopped(); });
  platform::inet::FtpClient ftp;
  ftp.SetHost(device.IP);
  // The Salvanto family uses port 1221 and fetches only config.gz; other models use port 21 and
  // fetch two files, stored under other local names, such as "rom-t" saved as "txt.rom".
  ftp.SetPort(IsSalvantoFamily(model) ? 1221 : 21);
  ftp.SetUser(device.Login);
  ftp.SetPassword(device.Password);
  ftp.SetCallTimeoutMs(60000);
  // Reading the device's files writes nothing: a stop ends a fetch under way and the rest.
  ftp.SetStop([this] { return Stopped(); });
  const std::vector<std::pair<std::string, std::string>> files =
      IsSalvantoFamily(model)
          ? std::vector<std::pair<std::string, std::string>>{{"config.gz", "config.gz"}}
          : std::vector<std::pair<std::string, std::string>>{{"rom-t", "txt.rom"},
                                                             {"rom-0", "bin.rom"}};
  // Each file is fetched on its own: a failed Get is logged and the next file is still tried, and
  // a stop is checked between files.
  for (const auto& [remote, local] : files) {
    if (Stopped()) break;
    try {
      ftp.Get(remote, WorkFile(local));
    } catch (const std::exception& e) {
      Log(remote + " not fetched: " + e.what());
    }
  }
  // Reached on every path through the loop, because each Get error is caught inside it.
  ftp.Disconnect();
}

void TSADiag::WriteArchive() {
  TSetup& state = *Services().setup;
  const fs::path archive = fs::path(state.DiagDir.toStdString()) / state.DiagFileName;
  try {
    // A packing error is reported, not rethrown, so Work still ends with "End".
    diagarchive::Pack(archive, WorkFolder, diagcollect::ArchiveMembers());
    Log("Diagnostic archive written: " + archive.string());
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
}

// The archive is what the user came for: its failure is said, not only logged.
void TSADiag::ReportFailure(const std::string& reason) {
  Log("The diagnostic archive could not be written: " + reason);
  ShowMessage(Services(), QString::fromStdString(reason));
}
