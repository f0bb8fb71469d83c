#pragma once
// The redial trace: when the Internet does not answer from the PC, switches the PPP channel to
// on-demand, then drops and dials it in rounds with the device's system log on, classifying the
// answer to a name query; always leaves the channel nailed-up with the log off. Cancel ends the
// rounds with "InternetConnectionNotSuccess"; exit or the wizard ending end them with no outcome.

#include <optional>
#include <string>

#include "Ordana/steps/router/DialTrace.h"
#include "Ordana/engine/TStepAlgoritm.h"

class TSADiagTraceDial2 : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 340; }
  std::string FailureOutcome() const override { return "InternetConnectionNotSuccess"; }

 private:
  // The outcome of the rounds, before Finish.
  std::string Trace(std::optional<dialtrace::TraceConsole>& console);
  std::string Finish(std::optional<dialtrace::TraceConsole>& console, const std::string& outcome);
  // Cancel, exit or the wizard ending.
  bool Cancelled() const;
  // The console sessions, their connection lines in the step's log, their lines in the chain's
  // record.
  ConsoleSessions Sessions();
  bool Ending() const;
  std::string NameQuery();

  std::string exitCommand_;
  std::string logOff_;
};
