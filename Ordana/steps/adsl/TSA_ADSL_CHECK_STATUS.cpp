/*
 * Sets BridgeMode first, so it is 1 on every path, including a secured dialect and an unreachable
 * device. A dialect with consoleSecured returns "Secured" without opening a session. Otherwise the
 * reply to "sys stdio" both decides "Secured" and feeds IdleTimeSetting. The line IdleTimeSetting
 * builds is sent without checking its result.
 */
#include "Ordana/steps/adsl/TSA_ADSL_CHECK_STATUS.h"

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kTimeOutMs = 30000;

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

StepResult TSA_ADSL_CHECK_STATUS::Work() {
  Services().setup->BridgeMode = 1;
  const TDev& device = Device();
  // A console that closes itself after six minutes.
  if (ModelDialectOf(device.Model).consoleSecured) return StepResult::Outcome("Secured");

  KestrumConsole console = OpenConsole(UsualPolicy());
  if (!console)
    return LoggedOutcome("Opend", "Console idle time not checked: no connection to the device");
  std::string reply;
  // Without the device's unit any setting could be wrong by a factor of sixty.
  if (Read(console, "sys stdio", kTimeOutMs, &reply) != 0)
    return LoggedOutcome("Opend", "Console idle time not checked: no answer to sys stdio");
  // Either unit counts, since 6 minutes and 360 seconds are the same idle time.
  const bool secured = Contains(reply, "6 minutes") || Contains(reply, "360 seconds");
  if (!Contains(reply, "seconds") && !Contains(reply, "minutes"))
    Log("The sys stdio reply names no unit: minutes are set");
  // Sent even when the device is already secured, so the setting is always rewritten.
  Send(console, IdleTimeSetting(reply), kTimeOutMs);
  return StepResult::Outcome(secured ? "Secured" : "Opend");
}
