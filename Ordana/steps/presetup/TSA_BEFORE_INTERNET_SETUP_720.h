#pragma once
// Brings a router of the 720 line to a known state before its Internet set-up. First the WAN
// values are tried as the set-up after the reset will write them: a value the router's lines
// cannot take names "ValuesRefused" ("DeviceNotPresent" where the scenario lacks it) and nothing
// is reset. Then it remembers the
// WAN MAC the router clones (CheckMac), resets it to its factory settings, logs in again at the
// factory address with the factory password and takes it out of Wi-Fi client mode. When the first
// login fails no reset went out: the device record stays as it was and the later logins use it.
// "DeviceNotPresent" when none of those logins connects.
//
// Where the scenario has "RouterRoutes", the router's route list is read before the reset: a
// router holding static routes of its own not yet named names that outcome, nothing reset, and
// its page names them; run again for the same routes, the step resets the router, and the
// Internet set-up's result page names them as removed.

#include "Ordana/steps/base/BlockingConsoleAction.h"

#include <string>

class TSA_BEFORE_INTERNET_SETUP_720 : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  static constexpr int kBeforeLoginMs = 1500;
  static constexpr int kResetMs = 50000;
  static constexpr int kBetweenLoginsMs = 5000;
  static constexpr int kLaterLogins = 5;
  static constexpr const char* kRouterRoutes = "RouterRoutes";
  static constexpr const char* kRouteStatus = "ip route status";

 protected:
  int GaugeSeconds() const override { return 280; }
  int TimeOutMs() const override { return 100000; }
  StepResult Work() override;

 private:
  enum class Reset { NotSent, Sent, RoutesNamed };
  // Logs in with the device record, reads the clone MAC (and the routes) and sends the reset;
  // RoutesNamed: the router's own routes are to be named first, nothing sent.
  Reset ReadMacAndReset();
  // Logs in to the device (at its factory address after a reset) and leaves Wi-Fi client mode;
  // false when no login connected.
  bool LeaveClientMode();
};
