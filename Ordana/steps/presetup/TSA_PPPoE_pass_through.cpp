#include "Ordana/steps/presetup/TSA_PPPoE_pass_through.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/IPageHost.h"
#include "Ordana/steps/shared/BusyEventSession.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"
#include "Platform/process/ChildProcess.h"

namespace {

constexpr int kDeviceGaugeSeconds = 10;
constexpr int kAfterLinesMs = 1000;
constexpr const char* kLogout = "logout";

}  // namespace

std::vector<std::string> TSA_PPPoE_pass_through::CompanionArguments(const std::string& programDir,
                                                                    const std::string& address) {
  return {programDir + kCompanion, address};
}

StepResult TSA_PPPoE_pass_through::Work() {
  const auto log = [this](const std::string& text) { Services().writeLog(text); };
  busysession::CloseBusySession(Devices().Events(), ExitCommand(), *Services().waits, log);
  if (const std::string indexLine = ModelCommand("POE_PASS_SEL", "INDEX").value_or("");
      !indexLine.empty())
    SetOnDevice(indexLine);
  else
    StartCompanion();
  return StepResult::Outcome("Next");
}

void TSA_PPPoE_pass_through::SetOnDevice(const std::string& indexLine) {
  if (Services().view) Services().view->SetGaugeMax(kDeviceGaugeSeconds);
  const std::string yesLine = ModelCommand("POE_PASS_SEL", "YES").value_or("");
  const std::string saveLine = ModelCommand("POE_PASS_SEL", "SAVE").value_or("");
  BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = kLogout});
  if (!console) return;
  Services().writeLog("Connected");
  std::vector<Line> lines;
  for (const std::string& text : {indexLine, yesLine, saveLine})
    if (!text.empty()) lines.push_back({text});
  lines.back().pauseAfterMs = kAfterLinesMs;
  // The three lines belong together: a cancel does not cut them apart.
  SendLines(console, lines, {.onCancel = OnCancel::Finish});
  console.Close();
  Services().writeLog("Disconnected");
}

void TSA_PPPoE_pass_through::StartCompanion() {
  const TDev& device = Device();
  IPageHost* host = Services().pages;
  if (!host) throw std::runtime_error("no program folder to start " + std::string(kCompanion));
  if (!platform::net::Ipv4Address::Parse(device.IP)) {
    Services().writeLog("The device address " + device.IP +
                        " is not a dotted IPv4 address: " + kCompanion + " is not started");
    return;
  }
  if (platform::net::HasControlCharacter(device.Password)) {
    Services().writeLog("The device password holds a control character: " +
                        std::string(kCompanion) + " is not started");
    return;
  }
  const auto started = platform::process::StartDetachedWithInput(
      {CompanionArguments(host->ProgramDir().toStdString(), device.IP), {}},
      device.Password + "\n");
  if (!started) {
    Services().writeLog(std::string(kCompanion) + " cannot be started: " + started.Message());
    return;
  }
  Services().writeLog(std::string(kCompanion) + " started for " + device.IP);
  Services().waits->Wait(kCompanionMs);
}
