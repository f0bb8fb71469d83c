#pragma once
// Prepares the R-720W's own Wi-Fi values: those kept in WLAN.xml from an earlier run, else the
// defaults with the radio channel chosen from a survey of the neighbouring networks. A router
// whose radio is off is switched on for the survey and off again after it.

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
  bool Survey(KestrumConsole& console);
  // Switches the radio and restarts the bridge; false when the router cannot be reached after.
  bool SwitchRadio(KestrumConsole& console, bool on);
  // One survey read into both lists; false when the reply holds no survey table.
  bool ReadSurvey(KestrumConsole& console);
};
