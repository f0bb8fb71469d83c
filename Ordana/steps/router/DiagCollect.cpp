/*
 * Gathers the diagnostic archive's parts: on the PC, the network report, the commands report with
 * pings, the program logs cut of secrets and the device's config.dat over HTTP; over the console,
 * the device's own reports. GatherConsoleReports opens the console session and hands it to
 * ConsoleReports. Its Gather sends the model's DIAG_ALL lines and, for VRX-line models, the NAT
 * table, two web traces and, with a powerline part, the adapters' list. Each web trace starts the
 * companion program, turns tracing on, waits for the companion to end, then reads the trace into
 * its file. A failed fetch, copy or report is logged and left out.
 */
#include "Ordana/steps/router/DiagCollect.h"

#include <QSysInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/shared/DiagArchive.h"
#include "Ordana/steps/shared/PowerlineReplies.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/HttpClient.h"
#include "Platform/inet/Ping.h"
#include "Platform/netcfg/PcReport.h"
#include "Platform/process/ChildProcess.h"

namespace fs = std::filesystem;

namespace diagcollect {

namespace {

// The Accept and User-Agent headers sent with the config.dat request in FetchWebConfig.
const char* const kAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
const char* const kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 1.0.3705; InfoPath.1; .NET CLR "
    "1.1.4322; "
    ".NET CLR 2.0.50727)";

// The commands report and the fetched config.dat are both written through here.
void WritePrivate(const fs::path& file, const std::string& text) {
  AppendToFile(text, file.string(), false);
}

// In place of a batch file run in the temporary folder: each report program is started with
// its arguments, and its output is gathered here.
std::string CommandsReport(const TDev* device) {
  using platform::netcfg::IpOutput;
  std::string report;
  // Each section starts with a "> command" header, so the report reads like a console transcript.
  report += "> ip addr\r\n" + IpOutput({"addr"});
  report += "\r\n> ip route\r\n" + IpOutput({"route"});
  // The device is pinged only when it has an address, and four times, with one reply or timeout
  // line per ping in the style of a ping program's output.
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
  return report;
}

}  // namespace

// The list is built once on first call and returned by reference for the whole run.
const std::vector<std::string>& ArchiveMembers() {
  static const std::vector<std::string> names = {
      "adap.oid",       "internet.txt", "adaplist.txt", "adapsett.txt", "txt.rom",
      "bin.rom",        "config.dat",   "config.gz",    "Sivrel1.log",  "Sivrel2.log",
      "commandspc.txt", "log.txt",      "logads.txt"};
  return names;
}

std::vector<std::string> PowerlineAddresses(const std::string& reply) {
  std::vector<std::string> rows;
  // Without the table's rule the diagnosis lists nothing: it does not guess at a header.
  if (powerline::ParseAdapterList(reply, rows, powerline::BareRow::Whole) !=
      powerline::Listing::Table)
    return {};
  // Each address goes into a console line: only a plain one is kept (an empty one would send the
  // bare status command once more).
  const auto plain = [](const std::string& address) {
    // Only letters, digits, ':', '-' and '.' are kept. An address such as "00:B0:52:00:00:01"
    // passes, while one with a blank or an empty one is dropped.
    return !address.empty() && std::all_of(address.begin(), address.end(), [](unsigned char c) {
      return std::isalnum(c) || c == ':' || c == '-' || c == '.';
    });
  };
  std::vector<std::string> found;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(found), plain);
  return found;
}

void LogAdditionalInfo(const TDev* device, const LogLine& log) {
  log("---------- Additional Info --------------------");
  // A null device logs an empty model and "empty" for the password.
  log("DEVMODEL : " + (device ? device->Model : std::string()));
  // Only whether there is one: the log goes to support inside the archive.
  log(std::string("DEVPWD : ") +
      (device && !device->Password.empty() ? "set (not logged)" : "empty"));
  log("ProcessorArchitecture : " + QSysInfo::currentCpuArchitecture().toStdString());
  log(std::to_string(std::thread::hardware_concurrency()) + " - number of processors");
  log("ProcessorType : " + QSysInfo::buildAbi().toStdString());
  log("-----------------------------------------------");
}

void WritePcReport(const std::string& folder, const LogLine& log) {
  const auto written = platform::netcfg::WritePcReport(folder);
  // A failed report is logged with its message and leaves the member out; nothing is thrown.
  if (!written.IsOk()) log("Error on getting register data! " + written.Message());
}

void WriteCommandsReport(const std::string& folder, const TDev* device, const LogLine& log) {
  // Any std::exception from building or writing the report is logged, and the member is left out.
  try {
    WritePrivate(fs::path(folder) / "commandspc.txt", CommandsReport(device));
  } catch (const std::exception& e) {
    log(std::string("commandspc.txt not written: ") + e.what());
  }
}

void FetchWebConfig(const TDev& device, const std::string& file, const LogLine& log,
                    const std::function<bool()>& stopped) {
  platform::inet::HttpRequest request;
  // The URL and the Referer are built from the device's address, with the device's login and
  // password as basic authentication.
  request.url = "http://" + device.IP + "/config.dat";
  request.auth = platform::inet::BasicAuth{device.Login, device.Password};
  request.headers = {{"Accept", kAccept},
                     {"Referer", "http://" + device.IP + "/home.asp"},
                     {"User-Agent", kUserAgent},
                     {"Connection", "keep-alive"}};
  // The request checks stopped while it runs, so a stop ends it early.
  request.stopped = stopped;
  const auto result =
      platform::inet::CallPumping([&] { return platform::inet::SendHttp(request); });
  // There are three outcomes. A good answer is written to the file. An unfinished request that a
  // stop explains is logged as stopped. Otherwise the HTTP status of a finished request is logged,
  // or the transport error of one that did not finish.
  if (result.Ok())
    WritePrivate(file, result.body);
  else if (!result.completed && stopped && stopped())
    log("config.dat not fetched: stopped");
  else
    log("config.dat not fetched: " +
        (result.completed ? "HTTP " + std::to_string(result.status) : result.error));
}

void CopyLogs(const TSetup& state, const std::string& folder, const LogLine& log) {
  try {
    // Each log is copied under its archive name; a log that is not in the program folder is
    // skipped.
    for (const auto& [source, target] :
         {std::pair{"LOG.TXT", "log.txt"}, std::pair{"logads.txt", "logads.txt"}}) {
      const fs::path file = state.ProgramFile(source);
      if (!fs::exists(file)) continue;
      diagarchive::CopyLogCut(file, (fs::path(folder) / target).string(), state);
    }
  } catch (const std::exception& e) {
    log("Error, \"log.txt\" and/or \"logads.txt\" not found! " + std::string(e.what()));
  }
}

void GatherConsoleReports(const TStep& step, const TDev& device, const std::string& folder,
                          const std::function<bool()>& stopped) {
  step.Services().writeLog("Try connect...");
  // A model without an EXIT command gives an empty exit command.
  const std::string exit = step.Devices().ModelCommand("EXIT", "EXIT").value_or("");
  KestrumConsole console = ConsoleSessions(step.Devices(), *step.Services().waits)
                               .OpenKestrum(device, {.attempts = 2,
                                                     .retries = 3,
                                                     .retryDelayMs = 2000,
                                                     .exitCommand = exit,
                                                     .progress = PumpConsoleEvents});
  // A console that tests false could not be opened within its attempts and retries; the console
  // reports are left out.
  if (!console) {
    step.Services().writeLog("Can't connect to device!");
    return;
  }
  // The ConsoleReports only lives for this call, while console is still open.
  ConsoleReports(step, console, folder, stopped).Gather(device);
}

ConsoleReports::ConsoleReports(const TStep& step, KestrumConsole& session, std::string folder,
                               std::function<bool()> stopped)
    : step_(step), session_(session), folder_(std::move(folder)), stopped_(std::move(stopped)) {}

void ConsoleReports::Gather(const TDev& device) {
  TComX command;
  command.AddLine(DeviceCommand("DIAG", "DIAG_ALL"));
  // DIAG_ALL may expand to several lines. Empty ones are not sent, and each is given 30 seconds.
  for (const std::string& line : command.Expand())
    if (!line.empty()) SendAndLog(line, 30000);
  const ModelDialect& dialect = ModelDialectOf(device.Model);
  // Models outside the VRX line give only the DIAG_ALL replies.
  if (!dialect.vrxLine) return;
  SendAndLog("ip nat ser disp", 10000);
  SendAndLog("\r", 20000);
  SendAndLog("sys atsh", 20000);
  // The parameters trace goes to Sivrel1.log and the display trace to Sivrel2.log, each with its
  // own companion run.
  WebTrace(device, "sys trcd par", "Sivrel1.log");
  WebTrace(device, "sys trcd disp", "Sivrel2.log");
  // The powerline report runs last and only on models with a HomePlug part.
  if (dialect.homePlug) PowerlineReport();
}

void ConsoleReports::WebTrace(const TDev& device, const std::string& command,
                              const std::string& file) {
  // The companion starts before tracing is on, so its request can reach the device once the trace
  // is running.
  const std::optional<pid_t> companion = StartWebCompanion(device);
  SendAndLog("sys trcp sw on", 20000);
  // Without a companion, the trace is read at once.
  if (companion) AwaitWebCompanion(*companion);
  // The trace reply goes straight into the archive file rather than into the log.
  session_.SendToFile(command, 30000, (fs::path(folder_) / file).string());
  SendAndLog("\r", 40000);
  SendAndLog("sys trcp sw off", 20000);
}

// Nothing of the companion is shown, and nothing of it is read: a missing or failing one is
// logged and the trace goes on without its web exchange. No secret goes to it.
std::optional<pid_t> ConsoleReports::StartWebCompanion(const TDev& device) {
  const std::string program = step_.Services().setup->ProgramFile(kWebCompanion);
  const std::string without = ": the web trace goes on without its web exchange";
  // A missing companion is not an error: the trace still runs, without the web exchange.
  if (!fs::exists(program)) {
    Log(std::string(kWebCompanion) + " is not in the program folder" + without);
    return std::nullopt;
  }
  const std::string target = step_.Services().addresses.web(device.IP);
  // The companion gets only the device's web address as its argument.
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
void ConsoleReports::AwaitWebCompanion(pid_t companion) {
  // The deadline uses the PC's steady clock, kWebCompanionMs (15 seconds) after the wait begins.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWebCompanionMs);
  while (true) {
    // Short 50 ms waits let events be pumped and a stop be noticed between them.
    const auto ended = platform::process::WaitForProcess(companion, std::chrono::milliseconds(50));
    if (ended) {
      Log(std::string(kWebCompanion) + " ended with " + std::to_string(ended.value()));
      return;
    }
    // Only a timeout means the companion is still running; any other wait error is logged and ends
    // the wait, and the companion is not stopped.
    if (ended.Status().ErrorNumber() != ETIMEDOUT) {
      Log(std::string(kWebCompanion) + ": " + ended.Status().Message());
      return;
    }
    EventPump().Pump();
    // Reaching the deadline or a stop falls through to stopping the companion, so it does not
    // outlive the trace.
    if (stopped_() || std::chrono::steady_clock::now() >= until) break;
  }
  // The companion is given 500 ms to stop.
  platform::process::StopProcess(companion, std::chrono::milliseconds(500));
  Log(std::string(kWebCompanion) + " had not ended when the trace was read: it was stopped");
}

void ConsoleReports::PowerlineReport() {
  // The powerline switch is turned off and on again, with a 5-second wait before the adapters are
  // listed.
  SendAndLog(DeviceCommand("PW_SWITCH", "OFF"), 30000);
  SendAndLog(DeviceCommand("PW_SWITCH", "ON"), 30000);
  step_.Services().waits->Wait(5000);
  std::string reply;
  session_.Send(DeviceCommand("PW_DISP", "PW_DISP"), 30000, reply);
  LogReply(reply);
  TSetup& state = *step_.Services().setup;
  // The list replaces any addresses an earlier run found, and the result page and the status lines
  // below read it.
  state.PowerlineFound = PowerlineAddresses(reply);
  const std::string status = DeviceCommand("PW_STATUS", "STATUS");
  reply.clear();
  // The bare status command gives the HPAV version; then each adapter's status is asked by its
  // address.
  session_.Send(status, 30000, reply);
  Log("------------   HPAV version:   ------------");
  LogReply(reply);
  for (const std::string& address : state.PowerlineFound) SendAndLog(status + " " + address, 30000);
  Log("-------------------------------------------");
  SendAndLog("sys atsh", 30000);
}

// The reply is only logged, masked, and then dropped.
void ConsoleReports::SendAndLog(const std::string& command, int timeOut) {
  std::string reply;
  session_.Send(command, timeOut, reply);
  LogReply(reply);
}

std::string ConsoleReports::DeviceCommand(const std::string& section,
                                          const std::string& key) const {
  // A command the model lacks gives an empty string, which is still sent as an empty line.
  return step_.Devices().ModelCommand(section, key).value_or("");
}

void ConsoleReports::Log(const std::string& text) const { step_.Services().writeLog(text); }

// Values after password and key labels are masked before the reply reaches the log.
void ConsoleReports::LogReply(const std::string& reply) const { Log(MaskSecretValues(reply)); }

}  // namespace diagcollect
