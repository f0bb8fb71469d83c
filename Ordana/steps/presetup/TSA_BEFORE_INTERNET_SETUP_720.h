#pragma once
// Brings a router of the 720 line to a known state before its Internet set-up. First the WAN
// values are tried as the set-up after the reset will write them: a value the router's lines
// cannot take names "ValuesRefused" ("DeviceNotPresent" where the scenario lacks it) and nothing
// is reset. Then it remembers the
// WAN MAC the router clones (CheckMac), resets it to its factory settings, logs in again at the
// factory address with the factory password and takes it out of Wi-Fi client mode. When the first
// login fails no reset went out: the device record stays as it was and the later logins use it.
// "DeviceNotPresent" when none of those logins connects.

#include "Ordana/steps/base/BlockingConsoleAction.h"

#include <string>

class TSA_BEFORE_INTERNET_SETUP_720 : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  static constexpr int kBeforeLoginMs = 1500;
  static constexpr int kResetMs = 50000;
  static constexpr int kBetweenLoginsMs = 5000;
  static constexpr int kLaterLogins = 5;

 protected:
  int GaugeSeconds() const override { return 280; }
  int TimeOutMs() const override { return 100000; }
  StepResult Work() override;

 private:
  // Logs in with the device record, reads the clone MAC and sends the reset; true when the
  // reset went out.
  bool ReadMacAndReset();
  // Logs in to the device (at its factory address after a reset) and leaves Wi-Fi client mode;
  // false when no login connected.
  bool LeaveClientMode();
};
