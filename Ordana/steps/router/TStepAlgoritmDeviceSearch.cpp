#include "Ordana/steps/router/TStepAlgoritmDeviceSearch.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet2.h"

StepResult TStepAlgoritmDeviceSearch::Work() {
  TTelnet2& session = Devices().Events();
  if (session.Connected()) {
    // The session's end is ours: no disconnect handler of an earlier step may run for it.
    session.OnDisconnected = [] {};
    session.SendCommand("sys quit");
    session.Disconnect();
  }
  return StepResult::None();
}
