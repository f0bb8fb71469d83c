#include "Ordana/steps/adsl/TSA_ADSL_CHECK_STATUS.h"

#include <array>

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kTimeOutMs = 30000;

// Models whose console closes itself after six minutes.
constexpr std::array<const char*, 3> kSecuredModels = {"R860HN EE", "R-860V-S1 v3s", "R-860VU-S1"};

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

StepResult TSA_ADSL_CHECK_STATUS::Work() {
  Services().setup->BridgeMode = 1;
  const TDev& device = Device();
  for (const char* model : kSecuredModels)
    if (device.Model == model) return StepResult::Outcome("Secured");

  exitCommand_ = ExitCommand();
  KestrumConsole console =
      OpenConsole({.attempts = 2, .exitCommand = exitCommand_, .progress = PumpConsoleEvents});
  if (!console) {
    Services().writeLog("Console idle time not checked: no connection to the device");
    return StepResult::Outcome("Opend");
  }
  std::string reply;
  if (Send(console, "sys stdio", kTimeOutMs, &reply) != 0) {
    // Without the device's unit any setting could be wrong by a factor of sixty.
    Services().writeLog("Console idle time not checked: no answer to sys stdio");
    return StepResult::Outcome("Opend");
  }
  const bool secured = Contains(reply, "6 minutes") || Contains(reply, "360 seconds");
  if (!Contains(reply, "seconds") && !Contains(reply, "minutes"))
    Services().writeLog("The sys stdio reply names no unit: minutes are set");
  Send(console, IdleTimeSetting(reply), kTimeOutMs);
  return StepResult::Outcome(secured ? "Secured" : "Opend");
}
