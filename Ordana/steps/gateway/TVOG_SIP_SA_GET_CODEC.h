#pragma once
// Reads which codec the gateway puts first, for the codec page: two SIP providers fix it without
// asking (SetCodec); otherwise the gateway's codec listing tells (Next). A gateway that does not
// answer leaves the choice as it was.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SIP_SA_GET_CODEC : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
