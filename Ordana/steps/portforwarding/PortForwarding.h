#pragma once
// The port-forwarding console steps: the preparation that finds the home network's computers and
// reads the device's rules (167) and the set-up that writes them back with their static leases,
// applies them and sums them up for the summary page (165). The device kind that picks the
// console dialect, the home network scan, the reading of the device's lists and their write back
// are the family's, for both console steps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TDev;
class TRulesList;
struct HostScanContext;
struct PortForwardingStores;

namespace portforwarding {

class RuleConsole;

// The dialect kind of the device: R-720W 1; the SALVANTO line 5; VRX718S EE, VRX724W EE,
// VRX960N EE 4; R-5301VL-Q1, R-5301V-Q1, R-5302HVL-Q1 3; an ADSL router 0 with a firewall, else
// 2; an Ethernet router 1; any other 0.
uint8_t PortForwardingKind(const TDev& device);

// The summary of the rules for the summary page (HTML): a table of ports and computers, or the
// note that every incoming connection is blocked. Every value from a listing, a name look-up or
// the user is escaped.
std::string RulesSummary(const TRulesList& rules);
// The summary after a write: the rules the device took, then those it did not (left out, or a
// line of theirs unanswered) under a note of their own.
std::string WrittenRulesSummary(const TRulesList& rules);
// Where the dialect of the kind writes the applications' names: a rule whose name its lines
// cannot carry (one read from the device, or kept in the settings file) is given one they can,
// logged, so that the write keeps it; the summary shows the name written.
void GiveRulesWritableNames(uint8_t kind, TRulesList& rules,
                            const std::function<void(const std::string&)>& log);

// The rules the device did not take (left out, or a line of theirs unanswered).
int RulesNotWritten(const TRulesList& rules);

// Scans the home network for its computers (a stage that fails is logged and the next one still
// runs), then lists them in the log; the device itself is never one of them. False when the scan
// ended on a stop (the computers then neither checked nor logged).
bool ScanHomeNetwork(PortForwardingStores& stores, const std::string& deviceIp,
                     const HostScanContext& context);
// Reads the device's leases (the device's own left out), applications and rules, with the rules'
// hosts, over the logged-in console, in the dialect of the kind.
void ReadDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                     const std::string& deviceIp, const std::string& settingsFile);

// What a write of the lists came to: the lines the device left unanswered before the apply (which
// may restart it before it answers), and whether the apply restarted the device.
struct ListsWritten {
  int unanswered = 0;
  bool restarted = false;
};
// Writes the stores' applications, rules and static leases back over the logged-in console in the
// dialect of the kind, applies them and keeps the custom services' names in the settings file.
// Each part runs on its own: an error of one is logged and the next part still runs.
ListsWritten WriteDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                              const std::string& settingsFile);

// The usage report of port forwarding.
inline constexpr uint8_t kReportKind = 6;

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
  // not take) and, where the write restarted the device to apply them, a note of the restart.
  void ShowWrittenRules(const TRulesList& rules, bool restarted);
};

class TPFA_PREPARE : public PortForwardingAction {
 public:
  using PortForwardingAction::PortForwardingAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};

class TPFA_SETUP : public PortForwardingAction {
 public:
  using PortForwardingAction::PortForwardingAction;

 protected:
  int GaugeSeconds() const override { return 90; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
