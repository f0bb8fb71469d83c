#pragma once
// Prepares the R-720W's own Wi-Fi values: those kept in WLAN.xml from an earlier run, else the
// defaults with the radio channel chosen from a survey of the neighbouring networks. A router
// whose radio is off is switched on for the survey and off again after it.

#include <functional>
#include <optional>
#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class T720_SA_WLAN_INIT : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The survey's networks into the wizard state; false when the router stopped answering.
  bool Survey(std::optional<KestrumConsole>& console);
  // Switches the radio and restarts the bridge; a session the restart dropped is logged in again
  // (line720::LogInAgain). False when the router cannot be reached after.
  bool SwitchRadio(std::optional<KestrumConsole>& console, bool on);
  // Opens the router's console by a policy (for the 720 line's log-in rounds).
  std::function<KestrumConsole(const ConnectPolicy&)> Opener();
  // One survey read into both lists; false when the reply holds no survey table.
  bool ReadSurvey(KestrumConsole& console);
};
