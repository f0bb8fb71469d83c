#pragma once
// Reads once, as the HQL router line reaches its final menu, what is still open on the router:
// whether the Internet answers, whether its Wi-Fi runs without security, whether its powerline
// network keeps the HomePlug AV default password, whether its SIP account is registered, and
// whether the router shows the mark that counts as secured. The flags go to the wizard state for
// the final menu's branches and the summary at exit.
//
// A router that cannot be logged in to names "Opend" and leaves the flags as they were reset:
// nothing read counts as nothing found secured.

#include <optional>
#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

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
  bool ProbeSecured(KestrumConsole& console);
  bool ProbeSecuredOwnSession();
  void ReadSip(KestrumConsole& console);
  void ReadPowerline(KestrumConsole& console);
  void ReadWlan(KestrumConsole& console);
  // The reply to one line; none when the device left it unanswered.
  std::optional<std::string> Ask(KestrumConsole& console, const std::string& line, int timeOutMs,
                                 bool logReply = true);
  std::optional<std::string> AskModel(KestrumConsole& console, const char* section, const char* key,
                                      int timeOutMs, bool logReply = true);
};
