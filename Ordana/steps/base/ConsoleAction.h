#pragma once
// Base of the actions that work over the console session over Kestrum: the current device's
// console opened by a policy the step states in one line, "Connected" and "Disconnected" in the
// log, the device's replies logged through the log's guard, and the device left on every path
// out of the step.
//
//   StepResult Work() override {
//     auto console = OpenConsole({.attempts = 2, .retries = 1, .exitCommand = ExitCommand()});
//     if (!console) return StepResult::Outcome("DeviceNotResponse");
//     Send(console, "wlan ssid home", 60000);
//     return StepResult::Outcome("Next");
//   }

#include <cstdint>
#include <string>

#include "Ordana/steps/base/ConsoleStep.h"

class ConsoleAction : public ConsoleStep {
 public:
  using ConsoleStep::ConsoleStep;

 protected:
  // The current device's console by policy; "Connected" logged when it answers, "Disconnected"
  // once the scope has left the device.
  KestrumConsole OpenConsole(ConnectPolicy policy);
  // Another device's console (a factory address), the current record left as it is.
  KestrumConsole OpenConsole(const ConsoleDevice& device, ConnectPolicy policy);
  // The usual connect: two attempts a round, retries more rounds retryDelayMs apart, the model's
  // exit command, the window kept responsive meanwhile.
  ConnectPolicy UsualPolicy(int retries = 0, int retryDelayMs = 0) const;
  // Sends a line and logs the reply; the session's result (0 answered).
  int Send(KestrumConsole& console, const std::string& line, int timeOut,
           std::string* reply = nullptr);
  // The same for a line that only reads the device (a status, a query): it changes nothing the
  // chain's record holds.
  int Read(KestrumConsole& console, const std::string& line, int timeOut,
           std::string* reply = nullptr);
};
