#pragma once
// What the port-forwarding console steps share besides their base: the device kind that picks
// the console dialect, the home network scan, the reading of the device's leases, applications
// and rules into the family's stores and their write back, and the summary of the rules.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"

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
// The summary after a write: the rules the device took, then those the wizard left out itself
// under leftOutNote (plain text), then those the device did not take (a line of theirs
// unanswered) under a note of their own.
inline constexpr const char* kRulesLeftOutNote =
    "Эти правила мастер не записал: устройство не может принять их в таком виде, они не действуют:";
std::string WrittenRulesSummary(const TRulesList& rules,
                                const std::string& leftOutNote = kRulesLeftOutNote);
// Where the dialect of the kind writes the applications' names: a rule whose name its lines
// cannot carry (one read from the device, or kept in the settings file) is given one they can,
// logged, so that the write keeps it; the summary shows the name written.
void GiveRulesWritableNames(uint8_t kind, TRulesList& rules,
                            const std::function<void(const std::string&)>& log);

// The rules not written (left out by the wizard, or a line of theirs unanswered).
int RulesNotWritten(const TRulesList& rules);
// Of them, the rules the wizard left out itself (TRule::LeftOut).
int RulesLeftOut(const TRulesList& rules);

// Scans the home network for its computers (a stage that fails is logged and the next one still
// runs), then lists them in the log; the device itself is never one of them. False when the scan
// ended on a stop (the computers then neither checked nor logged).
bool ScanHomeNetwork(PortForwardingStores& stores, const std::string& deviceIp,
                     const HostScanContext& context);
// Reads the device's leases (the device's own left out), applications and rules, with the rules'
// hosts, over the logged-in console, in the dialect of the kind.
void ReadDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                     const std::string& deviceIp, const std::string& settingsFile);

// Why the device's lists, as last read, may not be written back: a table held more than the
// reading keeps, or rows the readers cannot read, and the write clears the device's tables first,
// so what was not read would be lost. Empty when everything was read.
std::string ListsNotAllRead(const PortForwardingStores& stores);
// The rows of the device's tables the last reading could not read (leases, applications and
// rules), each once.
UnreadRows UnreadRowsOf(const PortForwardingStores& stores);
// The outcome of a write refused for that reason, and the scenario's own where it has none.
inline constexpr const char* kListsTooLong = "TablesTooLong";

// What a write of the lists came to: the lines the device left unanswered before the apply (which
// may restart it before it answers), whether the apply restarted the device or its WAN
// connection, and the static leases the device answered.
struct ListsWritten {
  int unanswered = 0;
  bool restarted = false;
  bool wanRestarted = false;
  std::vector<BoundLease> leases;
};
// Writes the stores' applications, rules and static leases back over the logged-in console in the
// dialect of the kind, applies them and keeps the custom services' names in the settings file.
// Each part runs on its own: an error of one is logged and the next part still runs.
ListsWritten WriteDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                              const std::string& settingsFile);

// The usage report of port forwarding.
inline constexpr uint8_t kReportKind = 6;

}  // namespace portforwarding
