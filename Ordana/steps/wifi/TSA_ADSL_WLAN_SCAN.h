#pragma once
// Reads what the device's own Wi-Fi network is now (name, security, key) and picks its radio
// channel: the device's own recommendation, or else the least loaded channel of its survey of
// the neighbouring networks. The Wi-Fi settings page then starts from these values.
//
// By model: the SALVANTO line shows its status in one reply (a device that does not answer, or
// whose radio is off, is reported); the VRX models answer "wcfg" commands and survey; any other
// model starts from the settings kept in WLAN.xml and surveys when it can. A VRX model that does
// not answer keeps the kept settings.

#include <string>
#include <vector>

#include "Ordana/engine/LogSecrets.h"
#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/wifi/DeviceWifiReplies.h"

class TSA_ADSL_WLAN_SCAN : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 40; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  enum class Session { Answered, NoAnswer, Stopped };

  Session ReadStatus(devicewifi::WifiRead& read);
  Session ReadWcfg(devicewifi::WifiRead& read);
  Session ScanChannels();
  void Apply(const devicewifi::WifiRead& read);
  // Each line in turn, the replies joined and logged once answered (LogReply). Nothing is sent
  // once the step is to stop, unless the lines must go even then.
  Session Ask(KestrumConsole& console, const std::vector<std::string>& lines, std::string& reply,
              bool evenWhenStopped = false);
  // Logs a reply once every key it shows is on the log's secret list.
  void LogReply(const std::string& reply);
  // The lines of a command of the model database; none (and logged) when the model has none.
  std::vector<std::string> Lines(const std::string& section, const std::string& key);

  // The keys the replies of this run showed, cut from the log.
  LogSecrets::Entry shown_;
  std::vector<std::string> shownKeys_;
};
