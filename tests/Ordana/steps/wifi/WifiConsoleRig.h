#pragma once
// A simulated device of a sample model with the wizard's console session over Kestrum (the real
// Kestrum.so, registered once for the test program in a registry of its own), the Wi-Fi settings
// store and the program's channel chooser pointed at it.

#include <memory>
#include <string>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"

inline const ::testing::Environment* const kWifiKestrumRegistry =
    ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

struct WifiConsoleRig : ConsoleStepsRig {
  std::unique_ptr<TOvTel> session;
  std::unique_ptr<TXML_WLAN> store;

  WifiConsoleRig(const std::string& model, devsim::DeviceProfile profile)
      : ConsoleStepsRig(model, std::move(profile)) {
    session = std::make_unique<TOvTel>(Setup().FactoryPassword);
    session->SetPort(console.Port());
    deviceLayer.kestrum = session.get();
    store = std::make_unique<TXML_WLAN>(Setup());
    deviceLayer.wlan = store.get();
    deviceLayer.InstallGlobals();
    Setup().ChannelChooser = TBestChannel::Choose;
  }
};
