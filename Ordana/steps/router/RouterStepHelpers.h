#pragma once
// Small helpers shared by the router set-up steps.

#include <QString>
#include <string>

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/DeviceSetupLines.h"

namespace routersteps {

// The progress gauge's maximum: the action's expected length in seconds.
inline void SetGauge(StepServices& services, int max) {
  if (services.view) services.view->SetGaugeMax(max);
}

// The console the step before may have left open (the parameters step hands it on): the connect
// must answer "sys atsh", else it is closed and connected again, up to twice.
inline ConnectPolicy HandedOnPolicy(const std::string& exitCommand) {
  return {.attempts = 2,
          .retries = 1,
          .probe = ConnectPolicy::Probe::AfterConnect,
          .exitCommand = exitCommand};
}

// The address pages' note on a fixed WAN address inside the router's own LAN, by the set-up's rule
// (devicesetup::RouterLans); empty for one outside it.
inline QString WanInsideLanNote(StepServices& services, const std::string& address) {
  const std::optional<devicesetup::LanNetwork> lan =
      devicesetup::LanHolding(address, devicesetup::RouterLans(*services.setup));
  if (!lan) return {};
  return services.addedText(addedtexts::kWanAddressInLan).arg(QString::fromStdString(lan->Text()));
}

}  // namespace routersteps
