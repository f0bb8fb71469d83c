#pragma once
// Ends the gateway's Internet set-up by finding out whether the connection works and, when it
// does not, where it breaks: the WAN cable, the address the gateway's DHCP client obtained (for
// the result page), the WAN protocol state polled for up to 2 min 30 s (PPPoE and PPTP), the PC's
// pings by name for up to 1 min 30 s, then by address, the gateway's own pings by name and the
// PC's ping of the gateway's WAN address. Outcomes in pairs end in M for a manual set-up, A
// otherwise. The session is left on every outcome; a stop ends the check at its next wait.

#include <string>

#include "Ordana/steps/shared/InternetCheckAction.h"

class TVOG_SA_CheckInternetConnection : public InternetCheckAction {
 public:
  using InternetCheckAction::InternetCheckAction;

  // Whether the gateway reaches the Internet by name: the step's open session closed first (the
  // pings open their own, one retry after 5 s), up to six pings alternating between the maker's
  // host and a public one ([REACH] of SETUP.INI); false once the step is to stop.
  bool DevicePingByName(KestrumConsole& open);

 protected:
  int GaugeSeconds() const override { return 500; }
  std::string FailureOutcome() const override {
    return ModeOutcome("InternetConnectionNotSuccess_");
  }
  StepResult Work() override;
  // The gateway's session, opened with one more round retryDelayMs after a failed first one.
  KestrumConsole OpenGateway(int retryDelayMs);

 private:
  // The verdict from the WAN protocol state; the session closes before the gateway's own pings.
  StepResult PingCheck(KestrumConsole& console, int wanState);
  // The PC is checked by name through the wizard's PC service.
  bool PcAnswersByName() override { return Services().pc.internetByName(); }
};
