#pragma once
// The parts of the diagnostic archive (TSADiag) gathered on the PC and over the device's
// console. Each part that fails is logged and left out: the archive is still made of the rest.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class KestrumConsole;
class TDev;
class TSetup;
class TStep;

namespace diagcollect {

using LogLine = std::function<void(const std::string&)>;

// The web diagnostics companion of the program folder: started before each web trace so that
// the trace holds a web exchange with the device.
inline constexpr const char* kWebCompanion = "Dravolt";
// How long, once the trace is on, the companion is given to end before the trace is read.
inline constexpr int kWebCompanionMs = 15000;

// The archive's members, in their order; each is packed when the run made it.
const std::vector<std::string>& ArchiveMembers();
// The powerline adapters' addresses in the reply to the device's list command.
std::vector<std::string> PowerlineAddresses(const std::string& reply);

// The device's model, whether it has a password (never the password) and the PC's processor.
void LogAdditionalInfo(const TDev* device, const LogLine& log);
// The PC's network report.
void WritePcReport(const std::string& folder, const LogLine& log);
// The report of the PC's commands ("commandspc.txt": addresses, routes, neighbours and four
// pings of the device).
void WriteCommandsReport(const std::string& folder, const TDev* device, const LogLine& log);
// The configuration file of a device that serves it over its web interface. stopped is asked
// while the request runs and ends it.
void FetchWebConfig(const TDev& device, const std::string& file, const LogLine& log,
                    const std::function<bool()>& stopped);
// The program's logs, cut of every secret the wizard knows.
void CopyLogs(const TSetup& state, const std::string& folder, const LogLine& log);

// Logs in to the device and gathers its console reports (ConsoleReports); a device that does
// not answer is logged and leaves them out.
void GatherConsoleReports(const TStep& step, const TDev& device, const std::string& folder,
                          const std::function<bool()>& stopped);

// The console reports of the device: the model's diagnosis commands and, on the VRX line, the
// NAT table, the web traces and the powerline part's list. Replies go to the log with the values
// after password and key labels cut: a diagnosis from the menu knows no provider password.
class ConsoleReports {
 public:
  ConsoleReports(const TStep& step, KestrumConsole& session, std::string folder,
                 std::function<bool()> stopped);
  void Gather(const TDev& device);

 private:
  // The companion is started first, without waiting for it; its request reaches the device once
  // the trace is on, and the trace is read after it ended (or was ended).
  void WebTrace(const TDev& device, const std::string& command, const std::string& file);
  std::optional<pid_t> StartWebCompanion(const TDev& device);
  void AwaitWebCompanion(pid_t companion);
  void PowerlineReport();
  void SendAndLog(const std::string& command, int timeOut);
  std::string DeviceCommand(const std::string& section, const std::string& key) const;
  void Log(const std::string& text) const;
  void LogReply(const std::string& reply) const;

  const TStep& step_;
  KestrumConsole& session_;
  std::string folder_;
  std::function<bool()> stopped_;
};

}  // namespace diagcollect
