#pragma once
// Has the router survey the Wi-Fi networks around it. The console is taken over first (an
// earlier step's busy session is ended, the blocking one closed), then a session with the long
// time-out a survey needs is opened. When asked (WlanScanOn) the model's preparation lines go
// first, then its reload; then the survey command, whose table replaces both network lists: the
// access points shown to the user (WlanNetworks) and every network, ad hoc ones too, that the
// channel choice weighs (WlanScanResult). The least-loaded channel becomes WlanChannelNo and the
// survey is no longer due (WlanScanAgain).
//
// Outcomes: "OK" (also at once when no survey is due, and when the table cannot be read: the
// lists are then empty), "Absent" (no session), "ConnectError" (the survey not answered, the
// connection dropped included). Cancel, exit or the wizard's end before the survey end the chain
// at the step.

#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_WAN_WLAN_Scan : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // A survey takes the router a long time: every operation of the session may take this long.
  static constexpr int kSessionTimeOutMs = 250000;
  // Waited after the blocking session is closed, before the new login.
  static constexpr int kBeforeLoginMs = 3000;

 protected:
  int GaugeSeconds() const override { return 160; }
  int TimeOutMs() const override { return kSessionTimeOutMs; }
  StepResult Work() override;

 private:
  // Fills both network lists from the survey reply, and the channel.
  void TakeSurvey(const std::string& reply);
};
