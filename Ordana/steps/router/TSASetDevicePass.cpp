#include "Ordana/steps/router/TSASetDevicePass.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/DevicePassword.h"

namespace {

const std::string kPlaceholder = "<DEVICE_PASSWORD>";

}  // namespace

std::string TSASetDevicePass::PasswordLine(const std::string& command,
                                           const std::string& password) {
  if (command.find(kPlaceholder) == std::string::npos) return command + " " + password;
  TComX line;
  line.AddLine(command);
  line.AddValue("DEVICE_PASSWORD", password);
  return line.Expand().at(0);
}

StepResult TSASetDevicePass::Work() {
  TSetup& state = *Services().setup;
  if (!devicepassword::Acceptable(state.NewDevicePassword, state.NewDevicePasswordRepeat))
    return StepResult::Outcome("DeviceLoginPassError");
  NewPassword = state.NewDevicePassword;
  state.RestartedForPassword = false;
  IStepWaits& waits = *Services().waits;
  bool taken = false;
  {
    // Connect; when that fails "sys atsh"; when that fails too, close and connect once more.
    BlockingConsole console =
        OpenConsole({.attempts = 1,
                     .retries = 1,
                     .logConnection = true,
                     .probe = ConnectPolicy::Probe::OnFailure,
                     .exitCommand = ModelCommand("EXIT", "EXIT").value_or("sys quit")});
    if (console) {
      const std::string line = PasswordLine(
          ModelCommand("DEVICE_PASSWORD", "DEVICE_PASSWORD").value_or("sys password"), NewPassword);
      std::string reply;
      waits.Wait(100);
      taken = console.Send(line, reply);
      waits.Wait(100);
      if (!taken) {
        taken = console.Reopen() && console.Send(line, reply);
        waits.Wait(100);
      }
      if (taken) {
        Log("Set password.");
        Device().Password = NewPassword;
        Chain().Holds(addedtexts::kChainPasswordChanged);
        // The device restarts and drops the session: no answer is expected.
        if (const std::string reboot =
                ModelCommand("SYS_REBOOT_AFTER_PASS", "SYS_REBOOT").value_or("");
            !reboot.empty()) {
          console.Send(reboot, reply);
          state.RestartedForPassword = true;  // the result page says the Internet drops meanwhile
          Chain().Holds(addedtexts::kChainPasswordRestarted, {},
                        &addedtexts::kChainPasswordChanged);
        }
        waits.Wait(1000);
      }
    }
  }
  if (taken) return StepResult::Outcome("Next");
  // The device keeps its password, and so does the record: later logins still work.
  Log("The device password was not changed");
  return StepResult::Outcome("DeviceLoginPassError");
}
