#include "Ordana/steps/iptv/THQL_SA_PortMapping_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/iptv/IptvPorts.h"

namespace {

constexpr int kRetryDelayMs = 5000;
constexpr int kSetupMs = 30000;
constexpr int kApplyMs = 40000;
constexpr int kSettleMs = 5000;

}  // namespace

ConnectPolicy THQL_SA_PortMapping_SETUP::Policy() const {
  ConnectPolicy policy = UsualPolicy(1, kRetryDelayMs);
  policy.logConnection = true;
  return policy;
}

StepResult THQL_SA_PortMapping_SETUP::Work() {
  const TSetup& state = *Services().setup;
  const bool salvanto = SalvantoModel();
  {
    KestrumConsole console = OpenConsole(Policy());
    if (Stopped()) return LoggedStop("before the IPTV port was written");
    if (!console) {
      console.Close();
      PostUsageReport(kReportKind, false);
      return StepResult::Outcome("DeviceNotResponse");
    }
    WritingUntilDone(DeviceWrite::Kind::Setup);
    const std::string command = iptv::SetupCommand(state.IptvConnector, true);
    SendModelCommand(console, iptv::kSection, command, {},
                     {.timeOutMs = kSetupMs, .onCancel = OnCancel::Finish});
    if (salvanto)
      SendModelCommand(console, "SYS", "APPLY", {},
                       {.timeOutMs = kApplyMs, .onCancel = OnCancel::Finish});
    if (!Pause(kSettleMs) && Stopped()) return LoggedStop("after the IPTV port was written");
  }
  // The router answering a new login is the proof that it took the change.
  KestrumConsole again = OpenConsole(Policy());
  const bool answers = static_cast<bool>(again);
  again.Close();
  if (!salvanto) PostUsageReport(kReportKind, answers);
  if (!answers) return StepResult::Outcome("DeviceNotResponse");
  return StepResult::Outcome("Next");
}
