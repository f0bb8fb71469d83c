#pragma once
// Writes the Wi-Fi settings of the wizard state to the device over the console session, keeps them
// in WLAN.xml, fills the Wi-Fi summary of the result pages and, when the user asked for it,
// leaves the settings text file on the desktop before the result page, which names it.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class TSetup;

class TSAWLANsetup : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // The command key of section "WLAN" for a security mode; empty for none.
  static std::string CommandKey(int mode);
  // The settings text file for the state's summary: CR LF line ends.
  static std::string SettingsFileText(const TSetup& state,
                                      const std::function<QString(const QString&)>& text);

  std::string ExitCommand;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 80; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  void Finish(int mode);
  void FillSummary(int mode);
  void WriteSettingsFile();
};
