#pragma once
// Checks the new device password the user typed twice and sets it on the device over the
// blocking console session, rebooting the models that need it. The device record takes the new
// password only when the device took it.

#include "Ordana/steps/base/BlockingConsoleAction.h"

#include <string>

class TSASetDevicePass : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // The console line that sets password: the model's command with the password in place of its
  // "<DEVICE_PASSWORD>", or followed by a blank and the password.
  static std::string PasswordLine(const std::string& command, const std::string& password);

  std::string NewPassword;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 55; }
  int TimeOutMs() const override { return 50000; }
  std::string FailureOutcome() const override { return "DeviceLoginPassError"; }
};
