#pragma once
// Writes the Internet set-up into an ADSL modem or router over the blocking console session.
// Its lines are built first: a value no console line takes (a control character, a VPI or VCI
// that is no number, a fixed WAN address the address pages refuse) ends the step with
// "ValuesRefused" ("DeviceNotResponse" where the scenario has no such page) before the device is
// touched. Then
// the old channel nodes are disabled, PPPoE pass-through off unless the tariff wants it, the
// set-up script of the chosen channels, the MTU, the model's port mapping and, for a bridged
// tariff, the LAN DHCP server off. A failed line gets a reconnect and one resend; a set-up line
// lost on its resend, or three unanswered in a row, end the run with "DeviceNotResponse" before
// more is sent or saved. Lines the device refuses are logged and kept for the result page.
// Cancel, exit or the wizard ending stop the run without an outcome.

#include <functional>
#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSADeviceSetup : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  StepResult Work() override;
  int TimeOutMs() const override { return 50000; }
  // Also what an error escaping the run ends the step with.
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  // The outcome, or an empty text when the run stopped on cancel or exit.
  std::string Run();
  // The old channel nodes disabled and PPPoE pass-through off; the outcome when a list ended the
  // run early.
  std::optional<std::string> ClearNodes(BlockingConsole& console);

  std::function<void(const std::string&, const std::string&)> refused_;
  const std::function<void(const std::string&)> log_ = [this](const std::string& line) {
    Log(line);
  };
};
