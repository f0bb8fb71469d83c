/*
 * Changes the SIP adapter's console password. The typed pair is checked first, the model's PASS
 * and WRITE commands are sent, and only when both lines are taken does the device record take the
 * new password. The step goes on with "Next" either way.
 */
#include "Ordana/steps/sipadapter/TSASetDevicePassSIP.h"

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/shared/DevicePassword.h"

StepResult TSASetDevicePassSIP::Work() {
  const TSetup& state = *Services().setup;
  // A pair that fails the check is refused before any console opens.
  if (!devicepassword::Acceptable(state.NewDevicePassword, state.NewDevicePasswordRepeat))
    return StepResult::Outcome("DeviceLoginPassError");
  const std::string password = state.NewDevicePassword;
  BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = sipadapter::kExitCommand});
  bool taken = false;
  if (console) {
    const std::optional<std::string> pass = ModelCommand("PASS", "PASS", IfMissing::Log);
    const std::optional<std::string> write = ModelCommand("PASS", "WRITE", IfMissing::Log);
    // A model lacking either command leaves taken false; the look-up logs which one is missing.
    if (pass && write) {
      // The adapter asks for the new password twice.
      taken = static_cast<bool>(SendLines(
          console,
          std::vector<Line>{{*pass + "\r" + password + "\r" + password, LineFailure::Stop},
                            {*write, LineFailure::Stop}},
          {.onCancel = OnCancel::Finish}));
    }
  }
  if (taken) {
    // The old password is registered as a log secret before the record is overwritten.
    oldPassword_.Set({Device().Password});
    Device().Password = password;
    // Records whether the new password equals the factory password.
    Chain().FactoryPassword(password == state.FactoryPassword);
    Pause(1000);
  } else {
    Log("The SIP adapter's password was not changed");
  }
  return Leave(console, "Next");
}
