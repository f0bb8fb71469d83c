/*
 * Writes the short report archive. Work checks the folder and settles the name, then fills a work
 * folder with the PC's reports and RefreshLog's copy of the log, and packs the members MemberNames
 * lists into DiagDir. Anything thrown while the work folder is made, filled or packed ends the
 * step with "PathEmpty"; an incomplete PC report is only logged.
 */
#include "Ordana/steps/report/TSA_SIP_REPORT.h"

#include <filesystem>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/report/ReportArchive.h"
#include "Ordana/steps/shared/DiagArchive.h"
#include "Ordana/steps/shared/DiagFolder.h"
#include "Platform/netcfg/PcReport.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  // Puts ", " between names: {"a.txt", "b.txt"} gives "a.txt, b.txt", and no names give an empty
  // text.
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void TSA_SIP_REPORT::Log(const std::string& text) { Services().writeLog(text); }

StepResult TSA_SIP_REPORT::Work() {
  TSetup& state = *Services().setup;
  const DiagFolderProblem problem = CheckDiagFolder(state.DiagDir);
  // A folder that exists but takes no file is the archive's failure, said below.
  if (problem != DiagFolderProblem::None && problem != DiagFolderProblem::NotWritable) {
    Log(std::string("Report folder refused: ") + DiagFolderProblemText(problem)->key);
    return StepResult::Outcome("PathEmpty");
  }
  // Without a chosen name, one is made from the current time.
  const std::string name = state.DiagFileName.empty()
                               ? sipreport::ProposedName(Services().waits->Now())
                               : state.DiagFileName;
  const fs::path archive = fs::path(state.DiagDir.toStdString()) / name;
  try {
    // The work folder is made inside the try, so a failure to create it is caught here too.
    const diagarchive::WorkFolder work;
    const auto written = platform::netcfg::WritePcReport(work.Path());
    if (!written.IsOk()) Log("The PC's network reports are not whole: " + written.Message());
    RefreshLog(work);
    const auto packed = diagarchive::Pack(archive, work.Path(), sipreport::MemberNames());
    Log("Report archive written: " + archive.string() + " (" + Joined(packed) + ")");
  } catch (const std::exception& e) {
    // The archive is what the user came for: its failure is said, not only logged.
    Log("The report archive could not be written: " + archive.string() + ": " + e.what());
    ShowMessage(Services(),
                Services()
                    .addedText(addedtexts::kReportNotWritten)
                    .arg(QString::fromStdString(archive.string()), QString::fromUtf8(e.what())));
    return StepResult::Outcome("PathEmpty");
  }
  // Stored only on success, so a failed write leaves DiagFileName as the page set it.
  state.DiagFileName = name;
  return StepResult::Outcome("OK");
}

// The copy of the log made for this archive; without one (no log yet, or a copy that failed,
// which is said) the archive goes without it.
void TSA_SIP_REPORT::RefreshLog(const diagarchive::WorkFolder& work) {
  const fs::path source = Services().setup->ProgramFile("LOG.TXT");
  const fs::path target = work.File("log.txt");
  if (!fs::exists(source)) {
    Log("No log to pack: " + source.string());
    return;
  }
  try {
    diagarchive::CopyLogCut(source, target, *Services().setup);
  } catch (const std::exception& e) {
    // The target is removed and its error ignored, so nothing a failed copy left there gets
    // packed.
    std::error_code ignored;
    fs::remove(target, ignored);
    Log("The log was not copied for the report: " + std::string(e.what()));
    ShowMessage(Services(),
                Services()
                    .addedText(addedtexts::kReportLogNotCopied)
                    .arg(QString::fromStdString(source.string()),
                         QString::fromStdString(target.string()), QString::fromUtf8(e.what())));
  }
}
