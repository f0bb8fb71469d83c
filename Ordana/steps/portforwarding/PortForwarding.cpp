#include "Ordana/steps/portforwarding/PortForwarding.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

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

std::string WrittenRulesSummary(const TRulesList& rules) {
  int written = 0;
  for (int index = 0; index < rules.GetCount(); ++index)
    if (rules.Items(index)->Written) ++written;
  if (written == rules.GetCount()) return RulesSummary(rules);
  std::string html = written == 0 ? "<p>Ни одно правило не записано.</p>"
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

}  // namespace portforwarding
