#include "Ordana/steps/portforwarding/PortForwarding.h"

#include <QString>
#include <exception>
#include <functional>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleText.h"

namespace portforwarding {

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
  if (device.Device.LINK_TYPE_ADSL) return device.Device.FIRWALL ? kFirewallKind : kNatSetKind;
  if (device.Device.LINK_TYPE_WAN) return kNatTableKind;
  return kFirewallKind;
}

namespace {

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

std::string RulesTable(const TRulesList& rules, const std::function<bool(const TRule&)>& shown) {
  std::string html =
      "<TABLE cellSpacing=5 cellPadding=0 border=0><TBODY style = \"vertical-align:top\">"
      "<TR><TD><B>Порт (Приложение)</B></TD><TD><B>Компьютер/Сервер</B></TD></TR>";
  for (int index = 0; index < rules.GetCount(); ++index) {
    const TRule& rule = *rules.Items(index);
    if (!shown(rule)) continue;
    const TService& service = *rule.Service;
    html += "<TR><TD>" + Escaped(ServiceText(service.FirstPort, service.LastPort, service.Name)) +
            "</TD><TD>" + Escaped(HostText(*rule.Host)) + "</TD></TR>";
  }
  return html + "</TBODY></TABLE>";
}

}  // namespace

std::string RulesSummary(const TRulesList& rules) {
  if (rules.GetCount() == 0) return "<p>Все входящие соединения блокируются.</p>";
  return RulesTable(rules, [](const TRule&) { return true; });
}

int RulesNotWritten(const TRulesList& rules) {
  int notWritten = 0;
  for (int index = 0; index < rules.GetCount(); ++index)
    if (!rules.Items(index)->Written) ++notWritten;
  return notWritten;
}

std::string WrittenRulesSummary(const TRulesList& rules) {
  const int notWritten = RulesNotWritten(rules);
  if (notWritten == 0) return RulesSummary(rules);
  std::string html = notWritten == rules.GetCount()
                         ? "<p>Ни одно правило не записано.</p>"
                         : RulesTable(rules, [](const TRule& r) { return r.Written; });
  return html + "<p>Устройство не приняло эти правила, они не действуют:</p>" +
         RulesTable(rules, [](const TRule& r) { return !r.Written; });
}

void GiveRulesWritableNames(uint8_t kind, TRulesList& rules,
                            const std::function<void(const std::string&)>& log) {
  if (!NamesWritten(kind)) return;
  for (int index = 0; index < rules.GetCount(); ++index) {
    TService& service = *rules.Items(index)->Service;
    if (ServiceNameProblem(service.Name).empty()) continue;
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
    part();
  } catch (const std::exception& e) {
    log(what + " failed: " + e.what());
  }
}

// The device is the network's router, never one of its computers (a PC with a static address
// knows no DHCP server the scan could leave out); the number of its entries removed.
int RemoveDevice(THostList& hosts, const std::string& deviceIp) {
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
  stores.HostList.ReadDhcpTable(kind, lists);
  if (RemoveDevice(stores.HostList, deviceIp) > 0)
    console.Log("The device's own lease is not listed as a computer");
  stores.ServicesList.ReadServices(kind, lists, settingsFile);
  stores.RulesList.ReadRules(kind, console, stores.ServicesList, stores.HostList);
  stores.RulesList.ReadNatHosts(kind, console, stores.ServicesList, stores.HostList);
  stores.RulesList.ResolveHosts(stores.HostList);
}

ListsWritten WriteDeviceLists(uint8_t kind, RuleConsole& console, PortForwardingStores& stores,
                              const std::string& settingsFile) {
  const ListConsole lists = ListConsoleOver(console);
  const auto log = [&console](const std::string& text) { console.Log(text); };
  TRulesList& list = stores.RulesList;
  // The write clears the device's rules first: none of them may be left out for its name.
  GiveRulesWritableNames(kind, list, log);
  OnItsOwn(
      "Writing the services", [&] { stores.ServicesList.WriteServices(kind, lists, list); }, log);
  OnItsOwn(
      "Writing the rules",
      [&] { list.WriteRules(kind, console, stores.ServicesList, stores.HostList); }, log);
  OnItsOwn(
      "Writing the static leases",
      [&] { list.WriteStaticLeases(kind, console, stores.ServicesList, stores.HostList); }, log);
  // The apply may restart the device before it answers: what counts is what came before it.
  ListsWritten written{.unanswered = console.Unanswered()};
  bool applied = false;
  OnItsOwn(
      "Applying the change", [&] { applied = list.ApplyChanges(kind, console); }, log);
  written.restarted = applied && DialectOf(kind).RestartsDevice();
  OnItsOwn(
      "Saving the service names", [&] { stores.ServicesList.SaveNatRules(kind, settingsFile); },
      log);
  return written;
}

}  // namespace portforwarding

namespace {

// Below the rules on the result page, where the set-up restarted the device to apply them.
const AddedText kRulesRestart{
    "PFS_DEVICE_RESTARTED",
    "Чтобы правила начали действовать, устройство перезагружено: пока оно загружается, "
    "Интернет и домашняя сеть недоступны.",
    "The device was restarted to put the rules into effect: while it starts up, the Internet and "
    "the home network are unavailable."};

}  // namespace

std::unique_ptr<portforwarding::RuleConsole> PortForwardingAction::RuleConsoleOf(
    KestrumConsole& console) {
  return std::make_unique<portforwarding::RuleConsole>(
      console, portforwarding::RuleConsole::Calls{
                   .command = Lookup(),
                   .pause = [this](int ms) { return Pause(ms); },
                   .stopped = [this] { return Stopped(); },
                   .log = [this](const std::string& text) { Log(text); },
                   .model = [model = Device().Device.ModelName] { return model; }});
}

std::string PortForwardingAction::SettingsFile() const {
  return Services().setup->ProgramFile(Services().setup->IniFileName);
}

HostScanContext PortForwardingAction::ScanContext() {
  HostScanContext context{.log = [this](const std::string& text) { Log(text); },
                          .stopped = [this] { return Stopped(); },
                          .progress = [] { EventPump().Pump(); }};
  if (const TDevList* found = Devices().FoundDevices()) {
    for (int index = 0; index < found->Count(); ++index) {
      const TDev& searched = *found->GetDevice(index);
      context.searchedDevices.emplace_back(searched.IP, searched.Device.OfficialName);
    }
  }
  return context;
}

void PortForwardingAction::ShowWrittenRules(const TRulesList& rules, bool restarted) {
  Services().setup->PfaDiagTable = portforwarding::WrittenRulesSummary(rules);
  // The restart that puts the rules into effect is the set-up's: the page names it.
  if (restarted)
    Services().setup->PfaDiagTable +=
        "<p>" + HtmlEscape(Services().addedText(kRulesRestart)).toStdString() + "</p>";
}

StepResult TPFA_PREPARE::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  const TDev& device = Device();
  constexpr const char* kWhat = "the reading of the port-forwarding rules";
  Pause(10);
  if (Stopped()) return LoggedStop(kWhat);
  if (!portforwarding::ScanHomeNetwork(stores, device.IP, ScanContext())) return LoggedStop(kWhat);
  Consoles().LeaveKeptBlocking(ExitCommand());
  Pause(10);

  Log("Try connect...");
  if (Stopped()) return LoggedStop(kWhat);
  KestrumConsole console = OpenConsole(UsualPolicy(1, 2000));
  if (!console) {
    if (Stopped()) return LoggedStop(kWhat);
    return LoggedOutcome("DeviceNotResponse", "Connect error!");
  }
  const auto rules = RuleConsoleOf(console);
  portforwarding::ReadDeviceLists(portforwarding::PortForwardingKind(device), *rules, stores,
                                  device.IP, SettingsFile());
  Log("Disconnect");
  console.Close();
  if (Stopped()) return LoggedStop(kWhat);
  // A listing the device left unanswered would let the set-up clear rules it never showed.
  if (rules->Unanswered() > 0)
    return LoggedOutcome("DeviceNotResponse",
                         "The device left a listing unanswered: its rules are not known");
  return StepResult::Outcome("Next");
}

StepResult TPFA_SETUP::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  const TDev& device = Device();
  ConnectPolicy policy = UsualPolicy(1, 5000);
  policy.exitCommand = "exit";
  KestrumConsole console = OpenConsole(policy);
  if (!console) {
    if (Stopped()) return LoggedStop("the port-forwarding set-up");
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

  ShowWrittenRules(list, write.restarted);
  const int leftOut = portforwarding::RulesNotWritten(list);
  const bool whole = leftOut == 0 && write.unanswered == 0;
  if (!IsSalvantoFamily(device.Model))
    PostUsageReport(portforwarding::kReportKind, whole, false, list.GetCount());
  Pause(3000);
  if (whole) return StepResult::Outcome("OK");
  return LoggedOutcome(AddedOutcome("NotAllWritten", "OK", "the device did not take every rule"),
                       "The device did not take the write whole: " + std::to_string(leftOut) +
                           " of " + std::to_string(list.GetCount()) + " rules not written, " +
                           std::to_string(write.unanswered) + " lines unanswered");
}
