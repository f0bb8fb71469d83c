#include "Ordana/steps/iptv/TSA_PORT_MAPPING_SETUP.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/iptv/IptvPorts.h"

namespace {

constexpr int kSetupMs = 15000;
constexpr int kReloadMs = 5000;
// The WAN side restarts after the change.
constexpr int kRestartMs = 45000;

}  // namespace

StepResult TSA_PORT_MAPPING_SETUP::Work() {
  const TSetup& state = *Services().setup;
  {
    ConnectPolicy policy = UsualPolicy();
    policy.logConnection = true;
    KestrumConsole console = OpenConsole(policy);
    if (Stopped()) return LoggedStop("before the IPTV port was written");
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    WritingUntilDone(DeviceWrite::Kind::Setup);
    SendModelCommand(console, iptv::kSection, iptv::SetupCommand(state.IptvConnector, false), {},
                     {.timeOutMs = kSetupMs, .onCancel = OnCancel::Finish});
    SendModelCommand(console, "RELOAD", "RELOAD_WAN", {},
                     {.timeOutMs = kReloadMs, .onCancel = OnCancel::Finish});
  }
  if (!Pause(kRestartMs) && Stopped()) return LoggedStop("while the router restarted its WAN side");
  return StepResult::Outcome("Next");
}
