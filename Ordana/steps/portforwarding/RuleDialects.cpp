/*
 * The console dialects of the device kinds. MakeDialects builds one RuleDialect per kind slot
 * once, and DialectOf hands them out by kind. A dialect reads the device's rules into RuleLists.
 * It writes them back after clearing the device's table, passing each rule through WriteRule.
 * WriteRule checks the rule with Writable and marks it Written or LeftOut by the console's
 * unanswered count. The base class writes the static leases from the kind's lease table and sends
 * the kind's apply command where one is set. LineOf turns a literal or a model command into the
 * line sent.
 */
#include "Ordana/steps/portforwarding/RuleDialects.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"
#include "Ordana/steps/portforwarding/RuleText.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"

namespace portforwarding {

namespace {

// The listing and write lines each wait up to 30 s.
constexpr int kListTimeOutMs = 30000;
constexpr int kWriteTimeOutMs = 30000;
// Sections of the model's commands, looked up through RuleConsole::ModelCommand.
constexpr const char* kLanNat = "LAN_NAT";
constexpr const char* kLanDhcpStatic = "LAN_DHCP_STATIC";

ReplyLog LogOf(RuleConsole& console) {
  // Holds a reference to the console, so it must not outlive it.
  return [&console](const std::string& line) { console.Log(line); };
}

// The NAT commands' protocol number (kinds 1 and 5): 2 TCP, 3 UDP, 1 both.
std::string NatProtocolNumber(uint8_t protocol) {
  // Any protocol other than TCP or UDP, TcpUdp included, gives "1".
  return protocol == TService::Tcp ? "2" : protocol == TService::Udp ? "3" : "1";
}

// A rule of the service and target address; marks as the reader states them.
std::shared_ptr<TRule> RuleFor(std::shared_ptr<TService> service, const std::string& hostIp,
                               bool firewallMark, bool natMark) {
  auto rule = std::make_shared<TRule>();
  rule->Service = std::move(service);
  rule->Host->Ip = hostIp;
  rule->FirewallMark = firewallMark;
  rule->NatMark = natMark;
  return rule;
}

// The listed service with these ports, else a new custom one of both protocols named after the
// entry, not listed (the application list and LAN_NAT readers).
std::shared_ptr<TService> ServiceOrUnlisted(const TServicesList& services, const RNAT2& entry) {
  // Matched by the port pair alone: a listed service with the same ports wins, whatever its name
  // or protocol.
  if (auto listed = services.FindByPorts(entry.FirstPort, entry.LastPort)) return listed;
  // Not added to lists.services; it lives only through its rule.
  return std::make_shared<TService>(
      TService{entry.Name, TService::TcpUdp, entry.FirstPort, entry.LastPort, TService::Custom});
}

void AddUnlistedRules(const std::vector<RNAT2>& entries, RuleLists& lists) {
  // Every entry makes a rule marked NAT only.
  for (const RNAT2& entry : entries)
    lists.rules.Add(RuleFor(ServiceOrUnlisted(lists.services, entry), entry.HostIp, false, true));
}

// NAT server set 1 as the device lists it: loaded, shown (a model pages it after entry 6) and
// the rest of its pages asked for with a lone CR. The set is cleared by the write: an entry that
// does not read goes to unread.
std::vector<RNAT> ListNatSet(RuleConsole& console, const UnreadRow& unread) {
  // Loads set 1 before it is shown; the reply is not read.
  console.Send({"ip nat server lo 1", kListTimeOutMs});
  // Waits up to 15 s for " 6 " rather than the prompt; no reply leaves the listing empty so far.
  std::string listing =
      console.Send({"ip nat server disp 1", 15000, false, " 6 "}).value_or(std::string());
  // The model's natSetPages counts the lone line ends sent; each page's reply is appended, and an
  // unanswered page adds nothing.
  const int pages = ModelDialectOf(console.ModelName()).natSetPages;
  for (int page = 0; page < pages; ++page) listing += console.Send({"", 15000}).value_or("");
  return ParseNatSet(listing, LogOf(console), unread);
}

// The application list (kind 4).
class AppListDialect : public RuleDialect {
 public:
  using RuleDialect::RuleDialect;

  void ReadRules(RuleConsole& console, RuleLists& lists) const override {
    const std::string reply = console.Send({kShow, kListTimeOutMs}).value_or("");
    AddUnlistedRules(
        ParseAppList(reply, ExtraColumn(console), LogOf(console), lists.rules.Unread().Sink()),
        lists);
  }

  void WriteRules(RuleConsole& console, RuleLists& lists) const override {
    // Resent once on failure; the reply is searched for the rows in use.
    const std::string reply = console.Send({kShow, kListTimeOutMs, true}).value_or("");
    // For each row number up to kAppListCapacity, the text "n      Yes" in the listing deletes
    // that row by number: "3      Yes" sends "ip nat applist delrule 3".
    for (int n = 1; n <= kAppListCapacity; ++n)
      if (reply.find(std::to_string(n) + "      Yes") != std::string::npos)
        console.Send({"ip nat applist delrule " + std::to_string(n), kWriteTimeOutMs, true});
    // i grows only inside the write callback, so left-out rules take no number and the written
    // ones are numbered 1, 2, 3 in order.
    int i = 0;
    for (int index = 0; index < lists.rules.GetCount(); ++index) {
      TRule& rule = *lists.rules.Items(index);
      // The protocol is not written; the name is.
      WriteRule(console, rule, false, true, [&] {
        const TService& service = *rule.Service;
        console.Send({"ip nat applist modrule " + std::to_string(++i) + " " + service.Name + " " +
                          PortsText(service.FirstPort, service.LastPort, "-") + " " +
                          rule.Host->Ip + " 1",
                      kWriteTimeOutMs});
        // A 5-second pause after each rule line; a cut pause is not checked.
        console.Pause(5000);
      });
    }
  }

 private:
  static constexpr const char* kShow = "ip nat applist disp ruletable";
  static bool ExtraColumn(RuleConsole& console) {
    // Passed to ParseAppList to read the model's listing layout.
    return ModelDialectOf(console.ModelName()).appListExtraColumn;
  }
};

// NAT server set 1, and for kinds 0 and 3 firewall rule set 2 beside it.
class NatSetDialect : public RuleDialect {
 public:
  // None writes the NAT set alone; Permit names each firewall rule and writes "action permit";
  // Forward writes "permit forward" and always gives explicit ports.
  enum class Firewall { None, Permit, Forward };
  NatSetDialect(Firewall firewall, LeaseTable leases, std::optional<ApplyTable> apply)
      : RuleDialect(std::move(leases), std::move(apply)), firewall_(firewall) {}

  void ReadRules(RuleConsole& console, RuleLists& lists) const override {
    // With a firewall, rules come from firewall set 2 and their hosts later from ReadNatHosts;
    // without one, rules and hosts both come from the NAT set.
    if (firewall_ == Firewall::None)
      ReadNatSetRules(console, lists);
    else
      ReadFirewallRules(console, lists);
  }

  void ReadNatHosts(RuleConsole& console, RuleLists& lists) const override {
    if (firewall_ == Firewall::None) return;
    // Each NAT entry sets the host and NAT mark of the first rule with the same port pair. An
    // entry that matches no rule is dropped, and a second entry of the same ports overwrites that
    // first rule's host.
    for (const RNAT& entry : ListNatSet(console, lists.rules.Unread().Sink())) {
      for (int index = 0; index < lists.rules.GetCount(); ++index) {
        TRule& rule = *lists.rules.Items(index);
        if (rule.Service->FirstPort != entry.FirstPort || rule.Service->LastPort != entry.LastPort)
          continue;
        rule.NatMark = true;
        rule.Host->Ip = entry.ServerIp;
        break;
      }
    }
  }

  void WriteRules(RuleConsole& console, RuleLists& lists) const override {
    // Both tables are cleared before any rule, each line resent once on failure; firewall set 2 is
    // deleted even when the dialect has no firewall.
    for (const char* line : {"ip nat server load 1", "ip nat server clear 1", "ip nat server save",
                             "config delete fire set 2", "config save fire"})
      console.Send({line, kWriteTimeOutMs, true});
    // Raised before each written rule, so the first rule goes to NAT entry 2 and firewall rule 1,
    // the third to entry 4 and rule 3.
    int entry = 1;
    for (int index = 0; index < lists.rules.GetCount(); ++index) {
      TRule& rule = *lists.rules.Items(index);
      WriteRule(console, rule, true, true, [&] {
        ++entry;
        WriteNatEntry(console, rule, entry);
        if (firewall_ != Firewall::None) WriteFirewallRule(console, rule, entry - 1);
      });
    }
    // The firewall is saved once, after all rules.
    if (firewall_ != Firewall::None) console.Send({"config save firewall", kWriteTimeOutMs});
  }

 private:
  void ReadNatSetRules(RuleConsole& console, RuleLists& lists) const {
    for (const RNAT& entry : ListNatSet(console, lists.rules.Unread().Sink())) {
      if (entry.Default == 1) console.Log("NAT server set 1: the default entry makes no rule");
      // An entry NatSetService cannot make a service of makes no rule.
      const std::optional<TService> named = NatSetService(entry);
      if (!named) continue;
      // Unlike the unlisted readers, the new service is added to the list, so later entries with
      // the same ports share it.
      auto service = lists.services.FindByPorts(entry.FirstPort, entry.LastPort);
      if (!service) {
        service = std::make_shared<TService>(*named);
        lists.services.Add(service);
      }
      lists.rules.Add(RuleFor(service, entry.ServerIp, true, true));
    }
  }

  void ReadFirewallRules(RuleConsole& console, RuleLists& lists) const {
    const std::string reply = console.Send({"config disp fire set 2", kListTimeOutMs}).value_or("");
    for (const FirewallBlock& block : ParseFirewallSet(reply, LogOf(console))) {
      std::shared_ptr<TService> service;
      // A block may name its ports by range, by number and by custom name; each later match
      // overrides the earlier one.
      if (block.portRange)
        service = lists.services.FindByPorts(block.portRange->first, block.portRange->last);
      if (block.portNumber) {
        // The device shows FTP by its command port alone.
        const int32_t first = block.portNumber->first == 21 ? 20 : block.portNumber->first;
        if (auto found = lists.services.FindByPorts(first, block.portNumber->last)) service = found;
      }
      if (block.customName)
        if (auto found = lists.services.FindByName(*block.customName)) service = found;
      if (!service) {
        // The write deletes the whole set: a block the wizard cannot make a rule of is unread.
        console.Log("Firewall rule set 2: no application for the block \"" + block.shown +
                    "\"; it makes no rule");
        lists.rules.Unread().Add(block.shown);
        continue;
      }
      // Firewall blocks carry no host; ReadNatHosts fills it in from the NAT set.
      lists.rules.Add(RuleFor(service, {}, true, false));
    }
  }

  // Set 1 is reloaded before each entry and saved after it; every line is resent once on failure,
  // and the name is typed at 10 ms a character. Service and internal ports are the same; TcpUdp
  // and any other protocol are written as ALL.
  static void WriteNatEntry(RuleConsole& console, const TRule& rule, int entry) {
    const TService& service = *rule.Service;
    const std::string e = "ip nat server edit " + std::to_string(entry);
    const std::string ports =
        std::to_string(service.FirstPort) + " " + std::to_string(service.LastPort);
    const char* word = service.Protocol == TService::Tcp   ? "TCP"
                       : service.Protocol == TService::Udp ? "UDP"
                                                           : "ALL";
    console.Send({"ip nat server load 1", kWriteTimeOutMs, true});
    console.Send({e + " active yes", kWriteTimeOutMs, true});
    console.Send({e + " svrport " + ports, kWriteTimeOutMs, true});
    console.Send({e + " intport " + ports, kWriteTimeOutMs, true});
    console.Send({e + " rulename " + service.Name, kWriteTimeOutMs, true, {}, 10});
    console.Send({e + " forwardip " + rule.Host->Ip, kWriteTimeOutMs, true});
    console.Send({e + " protocol " + word, kWriteTimeOutMs, true});
    console.Send({"ip nat server save", kWriteTimeOutMs, true});
  }

  // number is the NAT entry less one. Only the destport-custom line is resent on failure.
  void WriteFirewallRule(RuleConsole& console, const TRule& rule, int number) const {
    const TService& service = *rule.Service;
    const std::string r = std::to_string(number);
    const std::string f = "config edit firewall set 2 rule " + r;
    console.Send({"config insert firewall set 2 rule " + r, kWriteTimeOutMs});
    console.Send({f + " active yes", kWriteTimeOutMs});
    if (firewall_ == Firewall::Forward) {
      console.Send({f + " permit forward", kWriteTimeOutMs});
    } else {
      console.Send({f + " name r" + r, kWriteTimeOutMs});
      console.Send({f + " action permit", kWriteTimeOutMs});
    }
    // Under Permit, a non-standard service is named by destport-custom and no ports are sent.
    if (service.Kind != TService::Standard && firewall_ != Firewall::Forward) {
      console.Send({f + " destport-custom " + service.Name, kWriteTimeOutMs, true});
      return;
    }
    // The ports given explicitly; FTP by its command port.
    const int32_t first = service.FirstPort == 20 ? 21 : service.FirstPort;
    const std::string destination =
        first == service.LastPort
            ? " destport-single " + std::to_string(first)
            : " destport-range " + std::to_string(first) + " " + std::to_string(service.LastPort);
    // UDP alone gets one udp line; TCP, TcpUdp and any other protocol get a tcp line, and TcpUdp
    // also gets a udp line. Both are promptOnly.
    const bool udpOnly = service.Protocol == TService::Udp;
    console.Send(
        {f + (udpOnly ? " udp" : " tcp") + destination, kWriteTimeOutMs, false, {}, 0, true});
    if (service.Protocol == TService::TcpUdp)
      console.Send({f + " udp" + destination, kWriteTimeOutMs, false, {}, 0, true});
  }

  Firewall firewall_;
};

// The NAT server table (kind 1).
class NatTableDialect : public RuleDialect {
 public:
  using RuleDialect::RuleDialect;

  void ReadRules(RuleConsole& console, RuleLists& lists) const override {
    const std::string reply = console.Send({"ip nat server disp", kListTimeOutMs}).value_or("");
    // Rows with no listed service are logged and make no rule.
    for (const NatTableRow& row :
         ParseNatTable(reply, LogOf(console), lists.rules.Unread().Sink())) {
      // The table's services were made by the service reader, named from the settings file.
      if (auto service = lists.services.FindByPorts(row.FirstPort, row.LastPort))
        lists.rules.Add(RuleFor(service, row.ServerIp, true, true));
      else
        console.Log("NAT server table: no application for the ports " +
                    PortsText(row.FirstPort, row.LastPort, "-") + "; the row makes no rule");
    }
  }

  void WriteRules(RuleConsole& console, RuleLists& lists) const override {
    // Clears the whole table, 10 s, not resent.
    console.Send({"ip nat server clearall", 10000});
    for (int index = 0; index < lists.rules.GetCount(); ++index) {
      TRule& rule = *lists.rules.Items(index);
      // The table's lines carry ports and a protocol, never the application's name.
      WriteRule(console, rule, true, false, [&] {
        // Written as "ip nat server add <ip> 0 <protocol number> <ports>".
        console.Send({"ip nat server add " + rule.Host->Ip + " 0 " +
                          NatProtocolNumber(rule.Service->Protocol) + " " +
                          PortsText(rule.Service->FirstPort, rule.Service->LastPort, " "),
                      kWriteTimeOutMs});
      });
    }
  }
};

// The model's LAN_NAT commands (kind 5).
class ModelCommandDialect : public RuleDialect {
 public:
  using RuleDialect::RuleDialect;

  void ReadRules(RuleConsole& console, RuleLists& lists) const override {
    // A model without STATUS reads no rules.
    const auto status = LineOf(console, {{}, kLanNat, "STATUS"});
    if (!status) return;
    const std::string reply = console.Send({*status, kListTimeOutMs}).value_or("");
    AddUnlistedRules(ParseLanNat(reply, LogOf(console), lists.rules.Unread().Sink()), lists);
  }

  void WriteRules(RuleConsole& console, RuleLists& lists) const override {
    // Every LAN_NAT line waits up to 40 s.
    constexpr int kTimeOutMs = 40000;
    console.Send({"sys delayed", kTimeOutMs});
    // Without CLEAR_ALL nothing is cleared, and the rules are still added.
    if (const auto clear = LineOf(console, {{}, kLanNat, "CLEAR_ALL"}))
      console.Send({*clear, kTimeOutMs});
    for (int index = 0; index < lists.rules.GetCount(); ++index) {
      TRule& rule = *lists.rules.Items(index);
      // Checked before the ADD lookup, so an unwritable rule is left out even when the model lacks
      // ADD.
      if (!Writable(console, rule, true, false)) {
        rule.LeftOut = true;
        continue;
      }
      const auto add =
          LineOf(console, {{}, kLanNat, "ADD"},
                 " " + rule.Host->Ip + " 0 " + NatProtocolNumber(rule.Service->Protocol) + " " +
                     PortsText(rule.Service->FirstPort, rule.Service->LastPort, " "));
      if (!add) {
        // Without the model's line no rule goes out: the wizard left them out, not the device.
        for (; index < lists.rules.GetCount(); ++index) lists.rules.Items(index)->LeftOut = true;
        return;
      }
      // LAN_NAT's lines carry ports and a protocol, never the application's name.
      WriteRule(console, rule, true, false, [&] {
        console.Send({*add, kTimeOutMs});
        // A 1-second pause after each add.
        console.Pause(1000);
      });
    }
  }
};

// The lease tables: the enif0 commands of kinds 0, 2, 3, 4 and the model's LAN_DHCP_STATIC
// commands of kinds 1 and 5 (sent slowly on 5).
LeaseTable Enif0Leases() {
  // Lines carry their row number, at most 8 rows, typed at 10 ms a character to clear and 50 ms to
  // add.
  LeaseTable table;
  table.clear.literal = "ip dhcp enif0 static delete all";
  table.clearCharPauseMs = 10;
  table.add.literal = "ip dhcp enif0 static update";
  table.numbered = true;
  table.addCharPauseMs = 50;
  table.capacity = 8;  // the table the device lists
  return table;
}

// The MAC is sent without separators; no capacity is set, so WriteStaticLeases sets no limit.
LeaseTable ModelLeases(int clearTimeOutMs, int charPauseMs) {
  LeaseTable table;
  table.clear = {{}, kLanDhcpStatic, "CLEAR_ALL"};
  table.clearTimeOutMs = clearTimeOutMs;
  table.clearCharPauseMs = charPauseMs;
  table.add = {{}, kLanDhcpStatic, "ADD"};
  table.plainMac = true;
  table.addCharPauseMs = charPauseMs;
  return table;
}

std::array<std::unique_ptr<RuleDialect>, kDeviceKinds> MakeDialects() {
  // The reboot apply waits 40 s; it serves the firewall and NAT-set kinds.
  const ApplyTable reboot{{"sys reboot"}, 40000, 0, true};
  // Slots not assigned below stay null.
  std::array<std::unique_ptr<RuleDialect>, kDeviceKinds> dialects;
  dialects[kFirewallKind] =
      std::make_unique<NatSetDialect>(NatSetDialect::Firewall::Permit, Enif0Leases(), reboot);
  dialects[kNatTableKind] = std::make_unique<NatTableDialect>(
      ModelLeases(15000, 0), ApplyTable{{"reload wan"}, 80000, 0, false, true});
  dialects[kNatSetKind] =
      std::make_unique<NatSetDialect>(NatSetDialect::Firewall::None, Enif0Leases(), reboot);
  dialects[kGatewayKind] = std::make_unique<NatSetDialect>(NatSetDialect::Firewall::Forward,
                                                           Enif0Leases(), std::nullopt);
  dialects[kAppListKind] = std::make_unique<AppListDialect>(Enif0Leases(), std::nullopt);
  dialects[kModelCommandKind] = std::make_unique<ModelCommandDialect>(
      ModelLeases(5000, 100), ApplyTable{{{}, "SYS", "APPLY"}, 40000, 100});
  return dialects;
}

}  // namespace

std::optional<std::string> RuleDialect::LineOf(RuleConsole& console, const CommandText& text,
                                               const std::string& tail) {
  // A literal is sent as it stands with the tail; a model command must exist and be non-empty, or
  // it is logged and none is given.
  if (!text.section) return text.literal + tail;
  std::optional<std::string> head = console.ModelCommand(text.section, text.key);
  if (!head || head->empty()) {
    console.Log(std::string("The model has no command ") + text.section + "/" + text.key +
                ": the line is not sent");
    return std::nullopt;
  }
  return *head + tail;
}

bool RuleDialect::Writable(RuleConsole& console, const TRule& rule, bool protocolWritten,
                           bool nameWritten) {
  // The checks run in order: the name when it is written, the IPv4 address, the port range, then
  // the protocol when it is written; only the first problem found is logged.
  const TService& service = *rule.Service;
  std::string why = nameWritten ? ServiceNameProblem(service.Name) : std::string();
  if (why.empty() && !IsDottedQuad(rule.Host->Ip))
    why = "its computer's address \"" + rule.Host->Ip + "\" is no IPv4 address";
  if (why.empty() && !PortRangeProblem(service.FirstPort, service.LastPort).empty())
    why = "its ports " + PortsText(service.FirstPort, service.LastPort, "-") + " are no range";
  if (why.empty() && protocolWritten && service.Protocol == TService::OtherProtocol)
    why = "its protocol is neither TCP nor UDP";
  if (why.empty()) return true;
  console.Log("The rule of the application \"" + service.Name + "\" is not written: " + why);
  return false;
}

void RuleDialect::WriteRule(RuleConsole& console, TRule& rule, bool protocolWritten,
                            bool nameWritten, const std::function<void()>& write) {
  // Reset first, so a rule left out keeps no earlier Written.
  rule.Written = false;
  rule.LeftOut = !Writable(console, rule, protocolWritten, nameWritten);
  if (rule.LeftOut) return;
  // A rule counts as written only when no line of it went unanswered and the console has not given
  // up: Unanswered 3 before and 4 after leaves it not written.
  const int unansweredBefore = console.Unanswered();
  write();
  rule.Written = !console.GaveUp() && console.Unanswered() == unansweredBefore;
  if (!rule.Written)
    console.Log("The rule of the application \"" + rule.Service->Name +
                "\" is not written whole: the device left a line of it unanswered");
}

// The NAT table and model-command lines carry no application name.
bool NamesWritten(uint8_t kind) { return kind != kNatTableKind && kind != kModelCommandKind; }

std::vector<BoundLease> RuleDialect::WriteStaticLeases(RuleConsole& console,
                                                       RuleLists& lists) const {
  std::vector<BoundLease> bound;
  // The clear is sent even when no lease follows, so the table is left empty.
  if (const auto clear = LineOf(console, leases_.clear))
    console.Send({*clear, leases_.clearTimeOutMs, false, {}, leases_.clearCharPauseMs});
  std::vector<const THost*> leases;
  // First the computers some rule uses by MAC, and only when there are rules.
  if (lists.rules.GetCount() > 0) {
    for (int index = 0; index < lists.hosts.GetCount(); ++index) {
      const THost& host = *lists.hosts.Items(index);
      if (!host.Mac.empty() && lists.rules.UsesHostMac(host.Mac)) leases.push_back(&host);
    }
  }
  const auto holds = [&leases](const std::function<bool(const THost&)>& same) {
    return std::any_of(leases.begin(), leases.end(),
                       [&](const THost* lease) { return same(*lease); });
  };
  // Then the device's own reservations, skipping any whose MAC is already held (compared in upper
  // case) or whose address is taken.
  for (const THost& reservation : lists.hosts.Reservations()) {
    // A rule's computer keeps its own lease; a second MAC at an address taken would clash.
    if (holds([&](const THost& lease) { return EqualInUpperCase(lease.Mac, reservation.Mac); }))
      continue;
    if (holds([&](const THost& lease) { return lease.Ip == reservation.Ip; })) {
      console.Log("The device's lease of " + reservation.Mac + " at " + reservation.Ip +
                  " is not written back: another lease takes that address");
      continue;
    }
    leases.push_back(&reservation);
  }
  int n = 0;
  for (const THost* lease : leases) {
    const THost& host = *lease;
    // Invalid pairs are skipped without taking a number.
    if (!IsMacAddress(host.Mac) || !IsDottedQuad(host.Ip)) {
      console.Log("No static lease for \"" + host.Mac + "\" at \"" + host.Ip +
                  "\": no MAC address and IPv4 address");
      continue;
    }
    // Once the table is full, each further lease is logged and skipped: with capacity 8, the ninth
    // and later.
    if (leases_.capacity > 0 && n == leases_.capacity) {
      console.Log("No room for the static lease of " + host.Mac + " at " + host.Ip +
                  ": the table holds " + std::to_string(leases_.capacity));
      continue;
    }
    const std::string mac = leases_.plainMac ? MacWithoutSeparators(host.Mac) : host.Mac;
    // The third lease sent reads " 3 <mac> <ip>".
    const std::string number = leases_.numbered ? " " + std::to_string(n + 1) : std::string();
    const auto add = LineOf(console, leases_.add, number + " " + mac + " " + host.Ip);
    // Without the model's ADD line, the leases bound so far are returned.
    if (!add) return bound;
    // Counts lines sent, answered or not, so an unanswered lease still takes a row and a number.
    ++n;
    // The stored MAC is kept, not the separator-free form sent.
    if (console.Send({*add, leases_.addTimeOutMs, false, {}, leases_.addCharPauseMs}))
      bound.push_back({host.Mac, host.Ip});
  }
  return bound;
}

// True only when the apply line was sent; its reply is not checked.
bool RuleDialect::ApplyChanges(RuleConsole& console) const {
  if (!apply_) {
    console.Log("The device takes the rules as they are written: nothing to apply");
    return false;
  }
  const auto line = LineOf(console, apply_->command);
  if (!line || console.GaveUp()) return false;
  console.Send({*line, apply_->timeOutMs, false, {}, apply_->charPauseMs});
  return true;
}

const RuleDialect& DialectOf(uint8_t kind) {
  // Built once, on the first call.
  static const auto dialects = MakeDialects();
  // A kind past the array throws std::out_of_range.
  if (kind >= kDeviceKinds)
    throw std::out_of_range("no port-forwarding dialect of kind " + std::to_string(kind));
  return *dialects[kind];
}

}  // namespace portforwarding
