#pragma once
// Writes the city line's dialling type and the gateway's outgoing-call policies from the dial
// plan (PolicyCommands). The chosen plan's rules are read from DialCodes.xml and expanded first,
// before the gateway is reached: a plan that cannot be read or expanded, or a value that cannot
// go into a console line, sends nothing, so the gateway never loses its policies without new
// ones. The gateway's replies are logged, not judged; a gateway that stops answering ends the
// write as not present.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SIP_SA_SETUP_DIAL_RULES : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
