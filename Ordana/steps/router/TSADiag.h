#pragma once
// The diagnostic archive: reports about the PC's network, the device's files and console
// reports, and the program's logs, gathered in a private folder of this run and packed into
// "LX<yyMMddhhmmss>.ZIP" in the folder the user chose. Every part that fails is logged and left
// out; the archive is still made. The device password never enters the archive, and the logs are
// cut of every secret the wizard knows once more as they are packed.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TStepAlgoritm.h"

class QDateTime;
class TDev;
class KestrumConsole;

class TSADiag : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  static std::string ArchiveName(const QDateTime& now);
  // The powerline adapters' addresses in the reply to the device's list command.
  static std::vector<std::string> ParsePowerlineList(const std::string& reply);
  // The archive's members, in their order; each is packed when the run made it.
  static const std::vector<std::string>& MemberNames();

  // The web diagnostics companion of the program folder: started before each web trace so that
  // the trace holds a web exchange with the device.
  static constexpr const char* kWebCompanion = "Dravolt";
  // How long, once the trace is on, the companion is given to end before the trace is read.
  static constexpr int kWebCompanionMs = 15000;

  // This run's private folder (removed once the archive is written).
  std::string WorkFolder;
  TComX Command;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 100; }

 private:
  void CollectPcReport();
  void LogAdditionalInfo(const TDev* device);
  void FetchDeviceFiles(const TDev& device);
  void ConsoleReports(const TDev& device);
  void ConsoleReportsOf(KestrumConsole& session, const TDev& device);
  void WebTrace(KestrumConsole& session, const TDev& device, const std::string& command,
                const std::string& file);
  std::optional<pid_t> StartWebCompanion(const TDev& device);
  void AwaitWebCompanion(pid_t companion);
  void PowerlineReport(KestrumConsole& session);
  void SendAndLog(KestrumConsole& session, const std::string& command, int timeOut);
  void WriteCommandsReport(const TDev* device);
  void CopyLogs();
  void WriteArchive();
  void ReportFailure(const std::string& reason);
  std::string DeviceCommand(const std::string& section, const std::string& key) const;
  std::string WorkFile(const std::string& name) const;
  void Log(const std::string& text);
  void LogReply(const std::string& reply);
};
