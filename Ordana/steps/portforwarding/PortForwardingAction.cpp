#include "Ordana/steps/portforwarding/PortForwardingAction.h"

#include <QString>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/THostList.h"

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
