/*
 * Logs in, writes the chosen IPTV port, sends SYS APPLY on SALVANTO models and waits 5 s. The
 * session closes at the end of the inner block, and then a second login decides between Next and
 * DeviceNotResponse.
 */
#include "Ordana/steps/iptv/THQL_SA_PortMapping_SETUP.h"

namespace {

constexpr int kRetryDelayMs = 5000;
constexpr int kSetupMs = 30000;
constexpr int kApplyMs = 40000;
constexpr int kSettleMs = 5000;

}  // namespace

StepResult THQL_SA_PortMapping_SETUP::Work() {
  const bool salvanto = SalvantoModel();
  {
    KestrumConsole console = OpenConsole(LoggedLogin(1, kRetryDelayMs));
    if (Stopped()) return LoggedStop("before the IPTV port was written");
    // The first login failed, so the failed usage report goes out on every model.
    if (!console) {
      console.Close();
      PostUsageReport(kReportKind, false);
      return StepResult::Outcome("DeviceNotResponse");
    }
    WritePort(console, true, kSetupMs);
    if (salvanto)
      SendModelCommand(console, "SYS", "APPLY", {},
                       {.timeOutMs = kApplyMs, .onCancel = OnCancel::Finish});
    // Only a stop ends the step here. A pause cut short without a stop still goes on to the second
    // login.
    if (!Pause(kSettleMs) && Stopped()) return LoggedStop("after the IPTV port was written");
  }
  // The router answering a new login is the proof that it took the change.
  KestrumConsole again = OpenConsole(LoggedLogin(1, kRetryDelayMs));
  const bool answers = static_cast<bool>(again);
  again.Close();
  // After the second login only non-SALVANTO models post the report; on SALVANTO it is sent only
  // when the first login fails.
  if (!salvanto) PostUsageReport(kReportKind, answers);
  if (!answers) return StepResult::Outcome("DeviceNotResponse");
  return StepResult::Outcome("Next");
}
