#include "Ordana/steps/presetup/TSA_PPPoE_pass_through.h"

#include "Ordana/shell/IPageHost.h"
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
  // Freed with the model's exit command, also where the companion program does the work.
  Consoles().EndBusyEvents(ExitCommand());
  if (ModelCommand("POE_PASS_SEL", "INDEX").value_or("").empty())
    StartCompanion();
  else
    SetOnDevice();
  return StepResult::Outcome("Next");
}

void TSA_PPPoE_pass_through::SetOnDevice() {
  SetGaugeMax(kDeviceGaugeSeconds);
  BlockingConsole console =
      OpenConsole({.attempts = 1, .logConnection = true, .exitCommand = kLogout});
  if (!console) return;
  // The three lines belong together: a cancel does not cut them apart.
  SendLines(
      console,
      ModelLinesOf({{"POE_PASS_SEL", "INDEX"}, {"POE_PASS_SEL", "YES"}, {"POE_PASS_SEL", "SAVE"}}),
      {.onCancel = OnCancel::Finish});
  Services().waits->Wait(kAfterLinesMs);
}

void TSA_PPPoE_pass_through::StartCompanion() {
  const TDev& device = Device();
  IPageHost* host = Services().pages;
  if (!host) throw std::runtime_error("no program folder to start " + std::string(kCompanion));
  if (!platform::net::Ipv4Address::Parse(device.IP)) {
    Log("The device address " + device.IP + " is not a dotted IPv4 address: " + kCompanion +
        " is not started");
    return;
  }
  if (platform::net::HasControlCharacter(device.Password)) {
    Log("The device password holds a control character: " + std::string(kCompanion) +
        " is not started");
    return;
  }
  const auto started = platform::process::StartDetachedWithInput(
      {CompanionArguments(host->ProgramDir().toStdString(), device.IP), {}},
      device.Password + "\n");
  if (!started) {
    Log(std::string(kCompanion) + " cannot be started: " + started.Message());
    return;
  }
  Log(std::string(kCompanion) + " started for " + device.IP);
  Services().waits->Wait(kCompanionMs);
}
