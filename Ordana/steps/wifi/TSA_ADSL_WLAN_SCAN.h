#pragma once
// Reads what the device's own Wi-Fi network is now (name, security, key) and picks its radio
// channel: the device's own recommendation, or else the least loaded channel of its survey of
// the neighbouring networks. The Wi-Fi settings page then starts from these values.
//
// By model: the SALVANTO line shows its status in one reply (a device that does not answer, or
// whose radio is off, is reported); the VRX models answer "wcfg" commands and survey; any other
// model starts from the settings kept in WLAN.xml and surveys when it can. A VRX model that does
// not answer keeps the kept settings.

#include <functional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/wifi/DeviceWifiReading.h"

class TSA_ADSL_WLAN_SCAN : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 40; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  using Answer = devicewifi::Answer;
  // A reading over a session of its own; no answer without one.
  Answer OverConsole(const std::function<Answer(const devicewifi::Asking&)>& read);
  // The survey, and the channel it gives.
  Answer ScanChannels();
  void Apply(const devicewifi::WifiRead& read);
  // The lines of a command of the model database; none (and logged) when the model has none.
  std::vector<std::string> Lines(const std::string& section, const std::string& key);

  // The keys the replies of this run showed, cut from the log.
  devicewifi::ShownKeys shown_;
};
