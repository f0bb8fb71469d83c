/*
 * Identifies the wizard's current device over the search session and names the step's outcome from
 * the status the device is left with.
 */
#include "Ordana/steps/search/TNEW_IdentDevice.h"

#include <algorithm>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

// Statuses 3 and 9 both mean no answer; every status not listed is "ErrorIdent".
std::string TNEW_IdentDevice::OutcomeOf(int32_t status) {
  switch (status) {
    case 0:
      return "OK";
    case 3:
    case 9:
      return "DeviceNotResponse";
    case 8:
      return "ErrorPassword";
    default:
      return "ErrorIdent";
  }
}

StepResult TNEW_IdentDevice::Work() {
  TSetup& state = *Services().setup;
  TDev* device = state.CurrentDevice;
  if (!device) {
    Services().writeLog("No device chosen to identify");
    return StepResult::Outcome("ErrorIdent");
  }
  // An empty password passes all_of too, so it is refused like an all-blank one, before anything
  // is sent.
  if (std::all_of(device->Password.begin(), device->Password.end(),
                  [](char c) { return c == ' '; }))
    return StepResult::Outcome("ErrorPassword");
  std::string reply;
  device->Identify(Devices().SearchSession(), state, Devices().Models(), reply);
  // Identify updates the device's Status, which alone decides the outcome.
  return StepResult::Outcome(OutcomeOf(device->Status));
}
