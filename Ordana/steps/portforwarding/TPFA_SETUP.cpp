/*
 * Writes the port-forwarding rules held in the family stores to the device in one console session
 * and reports how much of the write took. It refuses before connecting when the reading left a
 * table incomplete. It gives DeviceNotResponse when the console cannot open or the rule console
 * gives up, and "OK" for a whole write. Otherwise it gives the outcome AddedOutcome yields for
 * "NotAllWritten", with the counts logged.
 */
#include "Ordana/steps/portforwarding/TPFA_SETUP.h"

#include <string>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"

StepResult TPFA_SETUP::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  const TDev& device = Device();
  // The write clears the device's tables first: one the reading did not take whole is left.
  if (auto refused = RefusedNotAllRead(stores, "Nothing was written")) return *refused;
  ConnectPolicy policy = UsualPolicy(1, 5000);
  // The policy's exit command is set to "exit" before the console is opened.
  policy.exitCommand = "exit";
  KestrumConsole console = OpenConsole(policy);
  if (!console) {
    if (Stopped()) return LoggedStop("the port-forwarding set-up");
    // A failed connection is reported as a usage report that did not succeed, with the number of
    // rules listed.
    PostUsageReport(portforwarding::kReportKind, false, false, stores.RulesList.GetCount());
    return LoggedOutcome("DeviceNotResponse", "Connect error!");
  }
  const uint8_t kind = portforwarding::PortForwardingKind(device);
  WritingUntilDone(DeviceWrite::Kind::Setup);
  const auto rules = RuleConsoleOf(console);
  const portforwarding::ListsWritten write =
      portforwarding::WriteDeviceLists(kind, *rules, stores, SettingsFile());
  console.CloseWith(ExitCommand());
  const TRulesList& list = stores.RulesList;
  if (rules->GaveUp()) {
    PostUsageReport(portforwarding::kReportKind, false, false, list.GetCount());
    return StepResult::Outcome("DeviceNotResponse");
  }

  ShowWrittenRules(list, write);
  const int leftOut = portforwarding::RulesNotWritten(list);
  // Whole means every rule was written and no line went unanswered. Example: 1 rule left out gives
  // "NotAllWritten" even with 0 lines unanswered.
  const bool whole = leftOut == 0 && write.unanswered == 0;
  // The usage report on a finished write is posted only when IsSalvantoFamily is false for the
  // model. The failure reports above are posted for every model.
  if (!IsSalvantoFamily(device.Model))
    PostUsageReport(portforwarding::kReportKind, whole, false, list.GetCount());
  Pause(3000);
  if (whole) return StepResult::Outcome("OK");
  return LoggedOutcome(AddedOutcome("NotAllWritten", "OK", "not every rule is written"),
                       "The write is not whole: " + std::to_string(leftOut) + " of " +
                           std::to_string(list.GetCount()) + " rules not written (" +
                           std::to_string(portforwarding::RulesLeftOut(list)) +
                           " left out by the wizard), " + std::to_string(write.unanswered) +
                           " lines unanswered");
}
