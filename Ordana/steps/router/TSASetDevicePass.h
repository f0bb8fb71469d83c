#pragma once
// Checks the new device password the user typed twice and sets it on the device over the
// blocking console session, rebooting the models that need it. The device record takes the new
// password only when the device took it.

#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/device/search/TDev.h"

#include <string>

class TSASetDevicePass : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // Both entries equal, not blank, and only the letters A-Z, a-z and the digits 0-9.
  static bool Acceptable(const std::string& password, const std::string& repeat);
  // The console line that sets password: the model's command with the password in place of its
  // "<DEVICE_PASSWORD>", or followed by a blank and the password.
  static std::string PasswordLine(const std::string& command, const std::string& password);

  std::string ExitCommand;
  TTelnetParams Params;
  std::string NewPassword;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override { return "DeviceLoginPassError"; }

 private:
  bool ConnectWithRetry();
};
