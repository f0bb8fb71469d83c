#pragma once
// Asks the HQL router itself whether it reaches the Internet: pings by name from the ordinary
// routers and the SALVANTO family (each its own ping command and answer), pings of two public
// addresses from the R-720W, whose console a web session may hold. "YES" or "NO".

#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class THQL_SA_CHECK_INTERNET : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 20; }
  std::string FailureOutcome() const override { return "NO"; }
  StepResult Work() override;

 private:
  bool CheckByName(const std::string& pingCommand, const std::string& answered);
  bool CheckByAddress720();
};
