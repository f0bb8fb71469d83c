#pragma once
// Reads once, as the HQL router line reaches its final menu, what is still open on the router:
// whether the Internet answers, whether its Wi-Fi runs without security, whether its powerline
// network keeps the HomePlug AV default password, whether its SIP account is registered, and
// whether the router shows the mark that counts as secured. The flags go to the wizard state for
// the final menu's branches and the summary at exit.
//
// A router that cannot be logged in to names "Opend" and leaves the flags as they were reset:
// nothing read counts as nothing found secured.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/hql/StatusReading.h"

class THQL_SA_GET_STATUS : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // Decides the outcome; true at the start of each run.
  bool Secured = true;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "Opend"; }
  StepResult Work() override;

 private:
  void PingInternet();
  // The session of the status reading; a router that does not answer leaves Secured false.
  KestrumConsole OpenStatusConsole(int retries, int retryDelayMs);
  void ReadStatus();
  void ReadStatusSlv();
  bool ProbeSecuredOwnSession();
  // The router asked over the console: a line left unanswered stops there and gives none.
  hqlstatus::Asking Asking(KestrumConsole& console);
};
