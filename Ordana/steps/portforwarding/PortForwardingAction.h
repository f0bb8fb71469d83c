#pragma once
// The port-forwarding console steps: the preparation that finds the home network's computers and
// reads the device's rules (167) and the set-up that writes them back with their static leases,
// applies them and sums them up for the summary page (165).

#include <memory>
#include <optional>
#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TRulesList;
struct HostScanContext;
struct PortForwardingStores;

namespace portforwarding {
class RuleConsole;
struct ListsWritten;
}  // namespace portforwarding

// What the two console steps share: the rule dialects' console over the step's session.
class PortForwardingAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  // Each reply logged as it returns; nothing more sent once the step is to stop (a set-up
  // writing to the device goes on to its end).
  std::unique_ptr<portforwarding::RuleConsole> RuleConsoleOf(KestrumConsole& console);
  // The wizard's settings file, which keeps the names of the custom services.
  std::string SettingsFile() const;
  // The home network scan's log, stop and the devices of the last device search.
  HostScanContext ScanContext();
  // Puts the rules a write left on the summary page (the written ones, then those the device did
  // not take), the computers whose address the write bound by a static lease, and where the write
  // restarted the device or its WAN connection to apply them, a note of the restart.
  void ShowWrittenRules(const TRulesList& rules, const portforwarding::ListsWritten& write);
  // The device's tables as last read may not be written back (portforwarding::ListsNotAllRead):
  // nothing is written; the refusal's page names the rows the wizard cannot read, and the step
  // ends with kListsTooLong (its own fallback where the scenario lacks it). None when everything
  // was read.
  std::optional<StepResult> RefusedNotAllRead(const PortForwardingStores& stores,
                                              const std::string& logged);
};
