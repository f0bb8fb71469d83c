#pragma once
// The sample action over Kestrum: sets the Wi-Fi network name by the model's command SAMPLE/SSID
// and reads it back. A new console action copies its Work(): the model's lines built with their
// values first (a value the console refuses never meets the device), the session opened by a
// policy of one line, the lines sent, the outcome from the last reply. The exit command, the
// disconnect and the reply logging are the base's, on every path.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TSampleSetSsid : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 40; }
  // A value the console refuses (CommandValueError) ends here, logged by the frame.
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
