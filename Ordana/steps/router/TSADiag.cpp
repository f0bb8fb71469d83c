#include "Ordana/steps/router/TSADiag.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/IMessageBox.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/FtpClient.h"
#include "Platform/inet/HttpClient.h"
#include "Platform/inet/Ping.h"
#include "Platform/netcfg/PcReport.h"
#include "Platform/process/ChildProcess.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/shared/DiagArchive.h"
#include "Ordana/steps/shared/PowerlineReplies.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/engine/WriteLog.h"

namespace fs = std::filesystem;

namespace {

const char* const kAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
const char* const kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 1.0.3705; InfoPath.1; .NET CLR "
    "1.1.4322; "
    ".NET CLR 2.0.50727)";

void WritePrivate(const fs::path& file, const std::string& text) {
  AppendToFile(text, file.string(), false);
}

}  // namespace

std::string TSADiag::ArchiveName(const QDateTime& now) {
  return diagarchive::ArchiveName("LX", now);
}

const std::vector<std::string>& TSADiag::MemberNames() {
  static const std::vector<std::string> names = {
      "adap.oid",       "internet.txt", "adaplist.txt", "adapsett.txt", "txt.rom",
      "bin.rom",        "config.dat",   "config.gz",    "Sivrel1.log",  "Sivrel2.log",
      "commandspc.txt", "log.txt",      "logads.txt"};
  return names;
}

std::vector<std::string> TSADiag::ParsePowerlineList(const std::string& reply) {
  std::vector<std::string> rows;
  // Without the table's rule the diagnosis lists nothing: it does not guess at a header.
  if (powerline::ParseAdapterList(reply, rows, powerline::BareRow::Whole) !=
      powerline::Listing::Table)
    return {};
  // Each address goes into a console line: only a plain one is kept (an empty one would send the
  // bare status command once more).
  const auto plain = [](const std::string& address) {
    return !address.empty() && std::all_of(address.begin(), address.end(), [](unsigned char c) {
      return std::isalnum(c) || c == ':' || c == '-' || c == '.';
    });
  };
  std::vector<std::string> found;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(found), plain);
  return found;
}

std::string TSADiag::WorkFile(const std::string& name) const {
  return (fs::path(WorkFolder) / name).string();
}

void TSADiag::Log(const std::string& text) { Services().writeLog(text); }

// The log cuts only the secrets the wizard knows; a reply may hold others (a diagnosis from
// the menu knows no provider password), so values after password and key labels go too.
void TSADiag::LogReply(const std::string& reply) { Log(MaskSecretValues(reply)); }

std::string TSADiag::DeviceCommand(const std::string& section, const std::string& key) const {
  return Devices().ModelCommand(section, key).value_or("");
}

StepResult TSADiag::Work() {
  TSetup& state = *Services().setup;
  state.DiagFileName = ArchiveName(Services().waits->Now());
  // The folder holds the device's configuration: it goes once it is packed, or on any error.
  std::optional<diagarchive::WorkFolder> work;
  try {
    work.emplace();
  } catch (const std::exception& e) {
    ReportFailure(e.what());
    return StepResult::Outcome("End");
  }
  WorkFolder = work->Path().string();
  const TDev* device = state.CurrentDevice;
  CollectPcReport();
  LogAdditionalInfo(device);
  if (device) {
    FetchDeviceFiles(*device);
    try {
      ConsoleReports(*device);
    } catch (const std::exception& e) {
      // A part of the device layer the run lacks leaves the reports out, as a silent device does.
      Log("Can't connect to device! " + std::string(e.what()));
    }
  } else {
    Log("No current device: the device's files and reports are left out.");
  }
  WriteCommandsReport(device);
  CopyLogs();
  WriteArchive();
  return StepResult::Outcome("End");
}

void TSADiag::CollectPcReport() {
  const auto written = platform::netcfg::WritePcReport(WorkFolder);
  if (!written.IsOk()) Log("Error on getting register data! " + written.Message());
}

void TSADiag::LogAdditionalInfo(const TDev* device) {
  Log("---------- Additional Info --------------------");
  Log("DEVMODEL : " + (device ? device->Model : std::string()));
  // Only whether there is one: the log goes to support inside the archive.
  Log(std::string("DEVPWD : ") +
      (device && !device->Password.empty() ? "set (not logged)" : "empty"));
  Log("ProcessorArchitecture : " + QSysInfo::currentCpuArchitecture().toStdString());
  Log(std::to_string(std::thread::hardware_concurrency()) + " - number of processors");
  Log("ProcessorType : " + QSysInfo::buildAbi().toStdString());
  Log("-----------------------------------------------");
}

void TSADiag::FetchDeviceFiles(const TDev& device) {
  const std::string& model = device.Model;
  if (ModelDialectOf(model).noDiagnosticFiles) return;
  if (ModelGroupOf(model) == ModelGroup::R720W) {
    platform::inet::HttpRequest request;
    request.url = "http://" + device.IP + "/config.dat";
    request.auth = platform::inet::BasicAuth{device.Login, device.Password};
    request.headers = {{"Accept", kAccept},
                       {"Referer", "http://" + device.IP + "/home.asp"},
                       {"User-Agent", kUserAgent},
                       {"Connection", "keep-alive"}};
    const auto result =
        platform::inet::CallPumping([&] { return platform::inet::SendHttp(request); });
    if (result.Ok())
      WritePrivate(WorkFile("config.dat"), result.body);
    else
      Log("config.dat not fetched: " +
          (result.completed ? "HTTP " + std::to_string(result.status) : result.error));
    return;
  }
  platform::inet::FtpClient ftp;
  ftp.SetHost(device.IP);
  ftp.SetPort(IsSalvantoFamily(model) ? 1221 : 21);
  ftp.SetUser(device.Login);
  ftp.SetPassword(device.Password);
  ftp.SetCallTimeoutMs(60000);
  const std::vector<std::pair<std::string, std::string>> files =
      IsSalvantoFamily(model)
          ? std::vector<std::pair<std::string, std::string>>{{"config.gz", "config.gz"}}
          : std::vector<std::pair<std::string, std::string>>{{"rom-t", "txt.rom"},
                                                             {"rom-0", "bin.rom"}};
  for (const auto& [remote, local] : files) {
    try {
      ftp.Get(remote, WorkFile(local));
    } catch (const std::exception& e) {
      Log(remote + " not fetched: " + e.what());
    }
  }
  ftp.Disconnect();
}

void TSADiag::ConsoleReports(const TDev& device) {
  Log("Try connect...");
  KestrumConsole console = ConsoleSessions(Devices(), *Services().waits)
                               .OpenKestrum(device, {.attempts = 2,
                                                     .retries = 3,
                                                     .retryDelayMs = 2000,
                                                     .exitCommand = DeviceCommand("EXIT", "EXIT"),
                                                     .progress = PumpConsoleEvents});
  if (!console) {
    Log("Can't connect to device!");
    return;
  }
  ConsoleReportsOf(console, device);
}

void TSADiag::ConsoleReportsOf(KestrumConsole& session, const TDev& device) {
  Command.Clear();
  Command.AddLine(DeviceCommand("DIAG", "DIAG_ALL"));
  for (const std::string& line : Command.Expand())
    if (!line.empty()) SendAndLog(session, line, 30000);
  const ModelDialect& dialect = ModelDialectOf(device.Model);
  if (!dialect.vrxLine) return;
  SendAndLog(session, "ip nat ser disp", 10000);
  SendAndLog(session, "\r", 20000);
  SendAndLog(session, "sys atsh", 20000);
  WebTrace(session, device, "sys trcd par", "Sivrel1.log");
  WebTrace(session, device, "sys trcd disp", "Sivrel2.log");
  if (dialect.homePlug) PowerlineReport(session);
}

// The companion is started first, without waiting for it; its request reaches the device once
// the trace is on, and the trace is read after it ended (or was ended).
void TSADiag::WebTrace(KestrumConsole& session, const TDev& device, const std::string& command,
                       const std::string& file) {
  const std::optional<pid_t> companion = StartWebCompanion(device);
  SendAndLog(session, "sys trcp sw on", 20000);
  if (companion) AwaitWebCompanion(*companion);
  session.SendToFile(command, 30000, WorkFile(file));
  SendAndLog(session, "\r", 40000);
  SendAndLog(session, "sys trcp sw off", 20000);
}

// Nothing of the companion is shown, and nothing of it is read: a missing or failing one is
// logged and the trace goes on without its web exchange. No secret goes to it.
std::optional<pid_t> TSADiag::StartWebCompanion(const TDev& device) {
  const std::string program = Services().setup->ProgramFile(kWebCompanion);
  const std::string without = ": the web trace goes on without its web exchange";
  if (!fs::exists(program)) {
    Log(std::string(kWebCompanion) + " is not in the program folder" + without);
    return std::nullopt;
  }
  const std::string target = Services().addresses.web(device.IP);
  const auto started = platform::process::StartProcess({{program, target}, {}});
  if (!started) {
    Log(std::string(kWebCompanion) + " cannot be started: " + started.Status().Message() + without);
    return std::nullopt;
  }
  Log(std::string(kWebCompanion) + " started for " + target);
  return started.value();
}

// Bounded on the PC's clock (the companion is a real program), cut by a stop; one still running
// then is ended, so no companion outlives the trace.
void TSADiag::AwaitWebCompanion(pid_t companion) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWebCompanionMs);
  while (true) {
    const auto ended = platform::process::WaitForProcess(companion, std::chrono::milliseconds(50));
    if (ended) {
      Log(std::string(kWebCompanion) + " ended with " + std::to_string(ended.value()));
      return;
    }
    if (ended.Status().ErrorNumber() != ETIMEDOUT) {
      Log(std::string(kWebCompanion) + ": " + ended.Status().Message());
      return;
    }
    EventPump().Pump();
    if (Stopped() || std::chrono::steady_clock::now() >= until) break;
  }
  platform::process::StopProcess(companion, std::chrono::milliseconds(500));
  Log(std::string(kWebCompanion) + " had not ended when the trace was read: it was stopped");
}

void TSADiag::PowerlineReport(KestrumConsole& session) {
  SendAndLog(session, DeviceCommand("PW_SWITCH", "OFF"), 30000);
  SendAndLog(session, DeviceCommand("PW_SWITCH", "ON"), 30000);
  Services().waits->Wait(5000);
  std::string reply;
  session.Send(DeviceCommand("PW_DISP", "PW_DISP"), 30000, reply);
  LogReply(reply);
  TSetup& state = *Services().setup;
  state.PowerlineFound = ParsePowerlineList(reply);
  const std::string status = DeviceCommand("PW_STATUS", "STATUS");
  reply.clear();
  session.Send(status, 30000, reply);
  Log("------------   HPAV version:   ------------");
  LogReply(reply);
  for (const std::string& address : state.PowerlineFound)
    SendAndLog(session, status + " " + address, 30000);
  Log("-------------------------------------------");
  SendAndLog(session, "sys atsh", 30000);
}

void TSADiag::SendAndLog(KestrumConsole& session, const std::string& command, int timeOut) {
  std::string reply;
  session.Send(command, timeOut, reply);
  LogReply(reply);
}

// In place of a batch file run in the temporary folder: each report program is started with
// its arguments, and its output is gathered here.
void TSADiag::WriteCommandsReport(const TDev* device) {
  using platform::netcfg::IpOutput;
  std::string report;
  report += "> ip addr\r\n" + IpOutput({"addr"});
  report += "\r\n> ip route\r\n" + IpOutput({"route"});
  if (device && !device->IP.empty()) {
    report += "\r\n> ping " + device->IP + "\r\n";
    for (int i = 0; i < 4; ++i) {
      const auto ping =
          platform::inet::CallPumping([&] { return platform::inet::Ping(device->IP, 1000, 32); });
      report += ping.Replied() ? "Reply from " + ping.replyFrom.ToString() +
                                     ": time=" + std::to_string(ping.roundTripMs) + "ms\r\n"
                               : std::string("Request timed out.\r\n");
    }
  }
  report += "\r\n> ip neigh\r\n" + IpOutput({"neigh"});
  try {
    WritePrivate(WorkFile("commandspc.txt"), report);
  } catch (const std::exception& e) {
    Log(std::string("commandspc.txt not written: ") + e.what());
  }
}

void TSADiag::CopyLogs() {
  TSetup& state = *Services().setup;
  try {
    for (const auto& [source, target] :
         {std::pair{"LOG.TXT", "log.txt"}, std::pair{"logads.txt", "logads.txt"}}) {
      const fs::path file = state.ProgramFile(source);
      if (!fs::exists(file)) continue;
      diagarchive::CopyLogCut(file, WorkFile(target), state);
    }
  } catch (const std::exception& e) {
    Log("Error, \"log.txt\" and/or \"logads.txt\" not found! " + std::string(e.what()));
  }
}

void TSADiag::WriteArchive() {
  TSetup& state = *Services().setup;
  const fs::path archive = fs::path(state.DiagDir.toStdString()) / state.DiagFileName;
  try {
    diagarchive::Pack(archive, WorkFolder, MemberNames());
    Log("Diagnostic archive written: " + archive.string());
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
}

// The archive is what the user came for: its failure is said, not only logged.
void TSADiag::ReportFailure(const std::string& reason) {
  Log("The diagnostic archive could not be written: " + reason);
  if (Services().messages) Services().messages->Show(QString(), QString::fromStdString(reason));
}
