#pragma once
// What the port-forwarding console steps share besides their base: the device kind that picks
// the console dialect and the summaries of the rules.

#include <cstdint>
#include <functional>
#include <string>

class TDev;
class TRulesList;
struct HostScanContext;

namespace portforwarding {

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

// The usage report of port forwarding.
inline constexpr uint8_t kReportKind = 6;

}  // namespace portforwarding
