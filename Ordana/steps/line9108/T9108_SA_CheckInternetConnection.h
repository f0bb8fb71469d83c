#pragma once
// Finds out whether the 9108 router's Internet connection works after its set-up and, when it
// does not, where it breaks: the WAN cable, the PPP progress line below "DNS Mode :" polled every
// 10 s for up to 31 polls (PPPoE, PPTP, L2TP), the PC's pings by name for up to 1 min 30 s, then
// by address, the router's own pings by name and the PC's ping of the router's WAN address. On
// success the usage report is posted; the router's super user gets the factory password back
// only where SETUP.INI asks for it. Each session is left as its part ends; a stop ends the check
// at its next wait.

#include <optional>
#include <string>

#include "Ordana/steps/shared/InternetCheckAction.h"

class T9108_SA_CheckInternetConnection : public InternetCheckAction {
 public:
  using InternetCheckAction::InternetCheckAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  StepResult CheckFromPc(int pppState);
  bool DevicePing();
  void ResetSuperName();
};
