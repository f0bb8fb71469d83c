#pragma once
// Writes the network password and the device keys to the bridge over the session over Kestrum:
// the blocking session freed first, a login of three attempts checked with "sys atsh" and a
// second one two seconds later, one key line per key (upper case), then the password and its
// save. The values are checked by the bridge rule again before anything is sent: a refused one
// sends nothing and goes back to the key page ("Error"). The usage report says whether the lines
// went out; OK once every line was answered, "DeviceNotResponse" when the bridge took less (each
// falls back to OK where the scenario lacks it).

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class TPW_A_Setup : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  static constexpr int kLineTimeOutMs = 20000;
  static constexpr int kProbeTimeOutMs = 10000;
  static constexpr int kRetryDelayMs = 2000;

 protected:
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "OK"; }
  StepResult Work() override;

 private:
  // The key lines, the password and its save; none (logged) when a value breaks the rule
  // (valueRefused, with the key page's check set) or the model lacks a command.
  std::optional<std::vector<std::string>> KeyLines(bool& valueRefused) const;
  StepResult Finish(bool written);
};
