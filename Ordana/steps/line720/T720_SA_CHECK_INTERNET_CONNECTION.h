#pragma once
// Ends the R-720W's Internet set-up by finding out whether the connection works and, when it does
// not, where it breaks: the WAN cable (the router may still be restarting: three log-in rounds,
// the last after the PC's lease is renewed), the WAN protocol state watched for up to 2 min 30 s
// (PPPoE, PPTP, L2TP), the PC's checks by name for up to 1 min 30 s, then by address, the
// router's own pings and the PC's ping of the router's WAN address. On success the router gets its
// host name and the usage report goes out. A stop ends the check at its next wait.

#include <string>

#include "Ordana/steps/shared/InternetCheckAction.h"

class T720_SA_CHECK_INTERNET_CONNECTION : public InternetCheckAction {
 public:
  using InternetCheckAction::InternetCheckAction;

 protected:
  int GaugeSeconds() const override { return 500; }
  std::string FailureOutcome() const override { return "InternetConnectionNotSuccess"; }
  StepResult Work() override;

 private:
  // The WAN cable's link; an outcome when the check ends here.
  std::optional<std::string> CheckLink();
  // The state the WAN protocol settles on; nullopt when the step was stopped.
  std::optional<int> WatchStatus();
  std::string Verdict(int status);
  // The PC is checked by name through the wizard's PC service.
  bool PcAnswersByName() override { return Services().pc.internetByName(); }
  void SetHostname();
  // The router pings two public hosts and neither answers.
  bool DevicePingFailed();
  // The router's WAN address from its DHCP client; "-" for none.
  std::string DeviceWanAddress();
};
