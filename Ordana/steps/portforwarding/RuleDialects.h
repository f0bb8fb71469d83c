#pragma once
// The routers' six console dialects of port forwarding, one class each over one base: how the
// rules are read (and, for the firewall dialects, their hosts from the NAT server set), how they
// are written, how each target computer is bound to its address by a static lease and how the
// device is made to apply the change. The leases and the apply are command tables of the base.
// Chosen once by the device kind (DialectOf).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/portforwarding/RuleConsole.h"

class THostList;
class TRulesList;
class TServicesList;
struct TRule;

namespace portforwarding {

// The device kinds, each the dialect of a group of models (PortForwardingKind).
enum DeviceKind : uint8_t {
  kFirewallKind = 0,      // ADSL routers with a firewall: NAT server set 1 and firewall set 2
  kNatTableKind = 1,      // Ethernet routers: the NAT server table
  kNatSetKind = 2,        // ADSL routers without a firewall: NAT server set 1 only
  kGatewayKind = 3,       // VoIP gateways: as kind 0, the firewall rules in the forward form
  kAppListKind = 4,       // the application list
  kModelCommandKind = 5,  // the SALVANTO line: the model's LAN_NAT commands
};
inline constexpr uint8_t kDeviceKinds = 6;

// The lists a dialect reads into and writes from.
struct RuleLists {
  TRulesList& rules;
  TServicesList& services;
  const THostList& hosts;
};

// A console text: a literal line, or the model's command (section, key) with a tail.
struct CommandText {
  std::string literal;
  const char* section = nullptr;
  const char* key = nullptr;
};

// The static leases: one command clears the table, one adds each target computer.
struct LeaseTable {
  CommandText clear;
  int clearTimeOutMs = 30000;
  int clearCharPauseMs = 0;
  CommandText add;        // followed by [" " + n] + " " + MAC + " " + IP
  bool numbered = false;  // the entries carry their number
  bool plainMac = false;  // the MAC without its separators
  int addTimeOutMs = 30000;
  int addCharPauseMs = 0;
  int capacity = 0;  // the entries the table holds; 0: as many as given
};

// The command that makes the device apply the change.
struct ApplyTable {
  CommandText command;
  int timeOutMs = 40000;
  int charPauseMs = 0;
  bool restartsDevice = false;  // the command restarts the whole device
  bool restartsWan = false;     // the command restarts the device's WAN connection
};

// A static lease the device answered: the computer's MAC bound to its address.
struct BoundLease {
  std::string mac, ip;
  bool operator==(const BoundLease&) const = default;
};

class RuleDialect {
 public:
  RuleDialect(LeaseTable leases, std::optional<ApplyTable> apply)
      : leases_(std::move(leases)), apply_(std::move(apply)) {}
  virtual ~RuleDialect() = default;

  // Fills the (cleared) rule list from the device.
  virtual void ReadRules(RuleConsole& console, RuleLists& lists) const = 0;
  // Gives the rules read their target addresses where the rule listing lacks them.
  virtual void ReadNatHosts(RuleConsole&, RuleLists&) const {}
  // Writes the rule list over the device's rules.
  virtual void WriteRules(RuleConsole& console, RuleLists& lists) const = 0;
  // Clears the static leases, then binds each listed host whose MAC a rule uses (with at least
  // one rule), then writes back the device's own reservations read before (a printer's, a
  // storage device's) that no such host replaced: the clear drops nothing the user had. The leases
  // whose line the device answered, in the order written.
  std::vector<BoundLease> WriteStaticLeases(RuleConsole& console, RuleLists& lists) const;
  // Has the device apply the change, where the dialect needs it; whether a line went out for it
  // (answered or not: a device that restarts may hang up first).
  bool ApplyChanges(RuleConsole& console) const;
  // Whether the dialect's apply restarts the device.
  bool RestartsDevice() const { return apply_ && apply_->restartsDevice; }
  // Whether the dialect's apply restarts the device's WAN connection.
  bool RestartsWan() const { return apply_ && apply_->restartsWan; }

 protected:
  // The line of text with tail; none when its model command is missing (logged: a composed
  // command is not sent without its head).
  static std::optional<std::string> LineOf(RuleConsole& console, const CommandText& text,
                                           const std::string& tail = {});
  // Whether the rule may be written: where the dialect writes the application's name, a valid
  // one; a dotted IPv4 target, a port range, and where the dialect writes a protocol word, a
  // protocol it has a word for. Why not is logged.
  static bool Writable(RuleConsole& console, const TRule& rule, bool protocolWritten,
                       bool nameWritten = true);
  // Writes one rule through write when it is writable and marks it written when each of its
  // lines was answered.
  static void WriteRule(RuleConsole& console, TRule& rule, bool protocolWritten, bool nameWritten,
                        const std::function<void()>& write);

 private:
  LeaseTable leases_;
  std::optional<ApplyTable> apply_;
};

// Whether the dialect of the kind writes the applications' names into its lines (the kinds with
// NAT server sets and the application list); the NAT table and LAN_NAT carry ports only.
bool NamesWritten(uint8_t kind);

// The dialect of a device kind (0 to 5); std::out_of_range for another.
const RuleDialect& DialectOf(uint8_t kind);

}  // namespace portforwarding
