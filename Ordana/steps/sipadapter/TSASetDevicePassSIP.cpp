#include "Ordana/steps/sipadapter/TSASetDevicePassSIP.h"

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"

bool TSASetDevicePassSIP::Acceptable(const std::string& password, const std::string& repeat) {
  const auto latinOrDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  return password == repeat && !password.empty() &&
         std::all_of(password.begin(), password.end(), latinOrDigit);
}

StepResult TSASetDevicePassSIP::Work() {
  const TSetup& state = *Services().setup;
  if (!Acceptable(state.NewDevicePassword, state.NewDevicePasswordRepeat))
    return StepResult::Outcome("DeviceLoginPassError");
  const std::string password = state.NewDevicePassword;
  BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = sipadapter::kExitCommand});
  bool taken = false;
  if (console) {
    const std::optional<std::string> pass = ModelCommand("PASS", "PASS", IfMissing::Log);
    const std::optional<std::string> write = ModelCommand("PASS", "WRITE", IfMissing::Log);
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
    oldPassword_.Set({Device().Password});
    Device().Password = password;
    Pause(1000);
  } else {
    Log("The SIP adapter's password was not changed");
  }
  return Leave(console, "Next");
}
