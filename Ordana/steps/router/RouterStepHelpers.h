#pragma once
// Small helpers shared by the router set-up steps.

#include <QString>
#include <string>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"

namespace routersteps {

// The progress gauge's maximum: the action's expected length in seconds.
inline void SetGauge(StepServices& services, int max) {
  if (services.view) services.view->SetGaugeMax(max);
}

// The parameters to go on with the console session: its last connection's time-out (timeOut
// before its first connection), but the address and login of the device record as it is now.
// A password change since the session's last connection is in the record only: the factory
// password the session may still hold would lock the device out after a few refused logins.
inline TTelnetParams SessionParams(const TTelnet3& session, const TSetup& state, int timeOut) {
  TTelnetParams params = session.LastParams();
  if (params.Host.empty()) params.TimeOut = timeOut;
  if (state.CurrentDevice) {
    TTelnetParams device;
    state.CurrentDevice->GetTelnetParams(device);
    params.Host = device.Host;
    params.Login = device.Login;
    params.Password = device.Password;
  }
  return params;
}

}  // namespace routersteps
