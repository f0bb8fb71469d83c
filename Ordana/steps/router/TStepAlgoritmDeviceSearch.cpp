#include "Ordana/steps/router/TStepAlgoritmDeviceSearch.h"

#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

StepResult TStepAlgoritmDeviceSearch::Work() {
  if (Services().setup->ServiceMode) return StepResult::None();
  routersteps::SetGauge(Services(), 160);
  if (Telnet2 && Telnet2->Connected()) {
    // The session's end is ours: no disconnect handler of an earlier step may run for it.
    Telnet2->OnDisconnected = [] {};
    Telnet2->SendCommand("sys quit");
    Telnet2->Disconnect();
  }
  return StepResult::None();
}
