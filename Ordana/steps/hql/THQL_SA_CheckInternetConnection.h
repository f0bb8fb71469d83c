#pragma once
// Finds out whether the HQL router's Internet connection works after its set-up and, when it does
// not, where it breaks: the WAN cable, the WAN protocol's progress line polled every 10 s for up
// to 31 polls (PPPoE, PPTP, L2TP), the PC's pings by name for up to 1 min 30 s, then by address,
// the router's own pings by name and the PC's ping of the router's WAN address. On success the
// router keeps its console idle time of a finished set-up and the usage report is posted.
// Outcomes in pairs end in M for a manual set-up, A otherwise. Each session is left as its part
// ends; a stop ends the check at its next wait.

#include <optional>
#include <string>

#include "Ordana/steps/shared/InternetCheckAction.h"

class THQL_SA_CheckInternetConnection : public InternetCheckAction {
 public:
  using InternetCheckAction::InternetCheckAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  StepResult PingCheck(int wanState);
  bool DevicePingByName();
  void SetIdleTime();
};
