/*
 * Logs in, writes the chosen port, asks the router to reload its WAN side and closes the session
 * when the block ends. It then waits 45 s for the restart, and only a stop during that wait ends
 * the step early.
 */
#include "Ordana/steps/iptv/TSA_PORT_MAPPING_SETUP.h"

namespace {

constexpr int kSetupMs = 15000;
constexpr int kReloadMs = 5000;
// The WAN side restarts after the change.
constexpr int kRestartMs = 45000;

}  // namespace

StepResult TSA_PORT_MAPPING_SETUP::Work() {
  {
    KestrumConsole console = OpenConsole(LoggedLogin());
    if (Stopped()) return LoggedStop("before the IPTV port was written");
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    WritePort(console, false, kSetupMs);
    SendModelCommand(console, "RELOAD", "RELOAD_WAN", {},
                     {.timeOutMs = kReloadMs, .onCancel = OnCancel::Finish});
  }
  if (!Pause(kRestartMs) && Stopped()) return LoggedStop("while the router restarted its WAN side");
  return StepResult::Outcome("Next");
}
