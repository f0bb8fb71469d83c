#pragma once
// Sets a single-port SIP adapter up for the chosen SIP provider: remembers the account
// (SIP.xml), resets the adapter to its factory settings, gives it an address the PC reaches,
// logs in with the factory password, gives the console its password back and writes the SIP
// account, the network (the PC's gateway and DNS servers, where it has them), and the clock, then
// reloads the adapter and finds it again by its MAC; the result pages' note on the network
// (TSetup::SipAdapterNetworkNote) says what the adapter was given of it. Every line goes into its
// command while nothing is sent yet: a value that cannot go into its line ends the step before the
// adapter is touched. "ConnectError" when the adapter does not answer before the reset or after it,
// or leaves lines of the account unanswered in a row; else "OK" when the PC's dial-up was checked
// and "PPPoE" when the PC dials (or was not checked).

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSASIPSetup : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 200; }
  // The session before the reset; the later ones open with time-outs of their own.
  int TimeOutMs() const override { return 30000; }
  std::string FailureOutcome() const override { return "ConnectError"; }
  StepResult Work() override;

 private:
  // After the reset: the adapter is given its address (sipadapter::AddressAfterReset) and the
  // record follows it.
  void ReAddress(bool dhcpOn, bool ownDhcp);
  void FindAgain(bool ownDhcp);
};
