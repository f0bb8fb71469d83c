#include "Ordana/steps/portforwarding/PortForwardingAction.h"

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

void PortForwardingAction::OnItsOwn(const std::string& what, const std::function<void()>& part,
                                    const std::function<void(const std::string&)>& log) {
  try {
    part();
  } catch (const std::exception& e) {
    log(what + " failed: " + e.what());
  }
}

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
