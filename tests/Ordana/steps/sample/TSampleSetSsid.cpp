#include "tests/Ordana/steps/sample/TSampleSetSsid.h"

#include <sstream>

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kLineTimeOutMs = 10000;

// Whether a line of the reply reads the name back whole ("SSID: home", not "SSID: home2").
bool ShowsSsid(const std::string& reply, const std::string& ssid) {
  std::istringstream lines(reply);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "SSID: " + ssid) return true;
  }
  return false;
}

}  // namespace

StepResult TSampleSetSsid::Work() {
  const std::string ssid = Services().setup->WlanSsid;
  // Built before the session opens: a name the console refuses never reaches the device.
  const std::vector<std::string> lines =
      ModelLines("SAMPLE", "SSID", {{"SSID", ssid}}, IfMissing::Log);
  if (lines.empty()) return StepResult::Outcome("DeviceNotResponse");

  KestrumConsole console = OpenConsole(
      {.attempts = 2, .retries = 1, .exitCommand = ExitCommand(), .progress = PumpConsoleEvents});
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  const SentLines sent =
      SendLines(console, lines, {.onFailure = LineFailure::Stop, .timeOutMs = kLineTimeOutMs});
  if (!sent) return StepResult::Outcome("DeviceNotResponse");
  // The model's last line reads the name back: the device took it only if it shows it.
  return StepResult::Outcome(ShowsSsid(sent.lastReply, ssid) ? "Next" : "NotTaken");
}
