/*
 * Holds the port-forwarding steps' work on the device's lists. PortForwardingKind picks the rule
 * dialect from the model. ScanHomeNetwork and ReadDeviceLists fill the host, service and rule
 * stores. WriteDeviceLists writes services, rules and static leases, then applies them. The
 * summary functions render the stored rules as HTML tables. Reads and writes share one
 * RuleConsole, and each write stage runs on its own, so one failure does not stop the next.
 */
#include "Ordana/steps/portforwarding/PortForwarding.h"

#include <QString>
#include <exception>
#include <functional>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleText.h"

namespace portforwarding {

// The checks run in order and the first match wins: a record named as an R720W gives kNatTableKind
// even when it is also ADSL. A Salvanto family head named by the record, or a member that is not
// the head found by search, gets kModelCommandKind.
uint8_t PortForwardingKind(const TDev& device) {
  // The model record's name decides, but for the family's other members the found model does.
  const ModelDialect& named = ModelDialectOf(device.Device.ModelName);
  const ModelDialect& found = ModelDialectOf(device.Model);
  if (named.group == ModelGroup::R720W) return kNatTableKind;
  if ((named.group == ModelGroup::Salvanto && named.familyHead) ||
      (found.group == ModelGroup::Salvanto && !found.familyHead))
    return kModelCommandKind;
  if (named.vrxLine) return kAppListKind;
  if (named.gatewayPortForwarding) return kGatewayKind;
  // ADSL links split on the FIRWALL flag, and a model with neither link flag falls to
  // kFirewallKind.
  if (device.Device.LINK_TYPE_ADSL) return device.Device.FIRWALL ? kFirewallKind : kNatSetKind;
  if (device.Device.LINK_TYPE_WAN) return kNatTableKind;
  return kFirewallKind;
}

namespace {

// Every service and host text passes through here before it goes into a table cell.
std::string Escaped(const std::string& text) {
  return HtmlEscape(QString::fromStdString(text)).toStdString();
}

// A host whose name was never learnt (empty, or "-" where the look-up found none) shows its
// address alone, as on the rule page.
std::string HostText(const THost& host) {
  if (!host.Name.empty() && host.Name != "-") return host.Name + " (" + host.Ip + ")";
  return host.Ip + (host.IsThisPc ? " (этот компьютер)" : "");
}

}  // namespace

namespace {

// Rows keep the list's order, and shown filters them, so one header serves the full, written,
// left-out and not-taken tables.
std::string RulesTable(const TRulesList& rules, const std::function<bool(const TRule&)>& shown) {
  std::string html =
      "<TABLE cellSpacing=5 cellPadding=0 border=0><TBODY style = \"vertical-align:top\">"
      "<TR><TD><B>Порт (Приложение)</B></TD><TD><B>Компьютер/Сервер</B></TD></TR>";
  for (int index = 0; index < rules.GetCount(); ++index) {
    const TRule& rule = *rules.Items(index);
    if (!shown(rule)) continue;
    // Each rule is expected to have its Service and Host set.
    const TService& service = *rule.Service;
    html += "<TR><TD>" + Escaped(ServiceText(service.FirstPort, service.LastPort, service.Name)) +
            "</TD><TD>" + Escaped(HostText(*rule.Host)) + "</TD></TR>";
  }
  return html + "</TBODY></TABLE>";
}

}  // namespace

std::string RulesSummary(const TRulesList& rules) {
  // An empty list lets nothing in, so the blocking message replaces an empty table.
  if (rules.GetCount() == 0) return "<p>Все входящие соединения блокируются.</p>";
  return RulesTable(rules, [](const TRule&) { return true; });
}

int RulesNotWritten(const TRulesList& rules) {
  int notWritten = 0;
  for (int index = 0; index < rules.GetCount(); ++index)
    if (!rules.Items(index)->Written) ++notWritten;
  return notWritten;
}

int RulesLeftOut(const TRulesList& rules) {
  int leftOut = 0;
  for (int index = 0; index < rules.GetCount(); ++index)
    if (!rules.Items(index)->Written && rules.Items(index)->LeftOut) ++leftOut;
  return leftOut;
}

std::string WrittenRulesSummary(const TRulesList& rules, const std::string& leftOutNote) {
  const int notWritten = RulesNotWritten(rules);
  if (notWritten == 0) return RulesSummary(rules);
  // For 5 rules with 2 not written, 1 of them left out: a written table of 3 rows, then the
  // left-out note with 1 row, then the not-taken table with 1 row.
  std::string html = notWritten == rules.GetCount()
                         ? "<p>Ни одно правило не записано.</p>"
                         : RulesTable(rules, [](const TRule& r) { return r.Written; });
  const int leftOutCount = RulesLeftOut(rules);
  const auto leftOut = [](const TRule& r) { return !r.Written && r.LeftOut; };
  const auto notTaken = [](const TRule& r) { return !r.Written && !r.LeftOut; };
  // A rule the wizard kept back never reached the device: it is not among those the device
  // did not take.
  if (leftOutCount > 0) html += "<p>" + Escaped(leftOutNote) + "</p>" + RulesTable(rules, leftOut);
  if (leftOutCount < notWritten)
    html +=
        "<p>Устройство не приняло эти правила, они не действуют:</p>" + RulesTable(rules, notTaken);
  return html;
}

void GiveRulesWritableNames(uint8_t kind, TRulesList& rules,
                            const std::function<void(const std::string&)>& log) {
  // Only dialects that write names to the device rename; otherwise the names stay as typed.
  if (!NamesWritten(kind)) return;
  for (int index = 0; index < rules.GetCount(); ++index) {
    TService& service = *rules.Items(index)->Service;
    if (ServiceNameProblem(service.Name).empty()) continue;
    // The stored service is renamed in place, so the later writes and summaries use the new name.
    const std::string name = WritableServiceName(service.Name, service.FirstPort);
    log("The application \"" + service.Name + "\" is written as \"" + name +
        "\": the device's lines cannot carry its name");
    service.Name = name;
  }
}

namespace {

// Runs one part of a stage; an error of it is logged and the next part still runs.
void OnItsOwn(const std::string& what, const std::function<void()>& part,
              const std::function<void(const std::string&)>& log) {
  try {
    // Only std::exception is caught; anything else passes on and ends the whole stage.
    part();
  } catch (const std::exception& e) {
    log(what + " failed: " + e.what());
  }
}

// The device is the network's router, never one of its computers (a PC with a static address
// knows no DHCP server the scan could leave out); the number of its entries removed.
int RemoveDevice(THostList& hosts, const std::string& deviceIp) {
  // Compares the exact address text, so every entry with that IP is removed, duplicates included.
  return hosts.RemoveIf([&](const THost& host) { return host.Ip == deviceIp; });
}

}  // namespace

bool ScanHomeNetwork(PortForwardingStores& stores, const std::string& deviceIp,
                     const HostScanContext& context) {
  const auto log = [&context](const std::string& text) {
    if (context.log) context.log(text);
  };
  log("Searching servers in local network...");
  // A stage that fails is logged by the scan and the next one still runs; only a stop ends it.
  OnItsOwn(
      "The home network scan",
      [&] { stores.HostList.Scan(deviceIp, stores.ServicesList, context); }, log);
  // A stop during the scan returns false before the device is removed or any host is logged.
  if (context.stopped && context.stopped()) return false;
  if (RemoveDevice(stores.HostList, deviceIp) > 0)
    log("The device's own address " + deviceIp + " is not listed as a computer");
  for (int index = 0; index < stores.HostList.GetCount(); ++index) {
    const THost& host = *stores.HostList.Items(index);
    log(host.Ip + "/" + host.Mac);
  }
  return true;
}

void ReadDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                     const std::string& deviceIp, const std::string& settingsFile) {
  const ListConsole lists = ListConsoleOver(console);
  // Leases and services are read first, since rules are read against the service and host lists
  // and then resolved against the hosts.
  stores.HostList.ReadDhcpTable(kind, lists);
  // The device's own lease is dropped before rules are matched to hosts.
  if (RemoveDevice(stores.HostList, deviceIp) > 0)
    console.Log("The device's own lease is not listed as a computer");
  stores.ServicesList.ReadServices(kind, lists, settingsFile);
  stores.RulesList.ReadRules(kind, console, stores.ServicesList, stores.HostList);
  stores.RulesList.ReadNatHosts(kind, console, stores.ServicesList, stores.HostList);
  stores.RulesList.ResolveHosts(stores.HostList);
}

UnreadRows UnreadRowsOf(const PortForwardingStores& stores) {
  UnreadRows rows;
  // Rows are gathered in host, service, rule order.
  rows.AddAll(stores.HostList.UnreadLeases());
  rows.AddAll(stores.ServicesList.UnreadServices());
  rows.AddAll(stores.RulesList.Unread());
  return rows;
}

std::string ListsNotAllRead(const PortForwardingStores& stores) {
  std::string why;
  if (stores.ServicesList.ServicesNotAllRead())
    why = "the device lists more than " + std::to_string(kMaxListedServices) + " applications";
  if (stores.HostList.LeasesNotAllRead())
    why += (why.empty() ? "the device lists more than " : " and more than ") +
           std::to_string(kMaxLeaseRows) + " static leases";
  if (!why.empty()) why += ", more than the wizard reads";
  const UnreadRows unread = UnreadRowsOf(stores);
  // With no unread rows, only the limit reason is returned; an empty string means everything was
  // read.
  if (unread.Empty()) return why;
  std::string rows;
  // Rows() may hold fewer entries than Count(), and the rest is given as a number: 3 shown of 7
  // adds " and 4 more".
  for (const std::string& row : unread.Rows()) rows += (rows.empty() ? "\"" : ", \"") + row + "\"";
  if (unread.Count() > static_cast<int>(unread.Rows().size()))
    rows +=
        " and " + std::to_string(unread.Count() - static_cast<int>(unread.Rows().size())) + " more";
  return why + (why.empty() ? "" : "; ") + "the device lists " + std::to_string(unread.Count()) +
         (unread.Count() == 1 ? " row" : " rows") + " the wizard cannot read: " + rows;
}

ListsWritten WriteDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                              const std::string& settingsFile) {
  const ListConsole lists = ListConsoleOver(console);
  const auto log = [&console](const std::string& text) { console.Log(text); };
  TRulesList& list = stores.RulesList;
  // The write clears the device's rules first: none of them may be left out for its name.
  GiveRulesWritableNames(kind, list, log);
  // Each stage is wrapped separately, so a failed service write still lets rules, leases, the
  // apply and the save run.
  OnItsOwn(
      "Writing the services", [&] { stores.ServicesList.WriteServices(kind, lists, list); }, log);
  OnItsOwn(
      "Writing the rules",
      [&] { list.WriteRules(kind, console, stores.ServicesList, stores.HostList); }, log);
  std::vector<BoundLease> leases;
  OnItsOwn(
      "Writing the static leases",
      [&] { leases = list.WriteStaticLeases(kind, console, stores.ServicesList, stores.HostList); },
      log);
  // The apply may restart the device before it answers: what counts is what came before it.
  ListsWritten written{.unanswered = console.Unanswered(), .leases = std::move(leases)};
  bool applied = false;
  OnItsOwn(
      "Applying the change", [&] { applied = list.ApplyChanges(kind, console); }, log);
  // An apply that threw leaves applied false, so neither restart flag is set.
  written.restarted = applied && DialectOf(kind).RestartsDevice();
  written.wanRestarted = applied && DialectOf(kind).RestartsWan();
  // Runs even when earlier stages failed.
  OnItsOwn(
      "Saving the service names", [&] { stores.ServicesList.SaveNatRules(kind, settingsFile); },
      log);
  return written;
}

}  // namespace portforwarding
