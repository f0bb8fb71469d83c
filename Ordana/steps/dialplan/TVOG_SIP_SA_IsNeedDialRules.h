#pragma once
// Whether the gateway's outgoing-call policies still need writing: the gateway is asked for its
// first policy slot; "No" when that slot shows it is active, "Yes" otherwise, and also when the
// gateway cannot be reached. The writer packs its rules at the top of the slots (up to 20), so
// after a write of fewer than twenty rules slot 1 is empty and the answer stays "Yes".

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SIP_SA_IsNeedDialRules : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // Whether a reply to the slot query shows an active policy.
  static bool ShowsActivePolicy(const std::string& reply);

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Yes"; }
  StepResult Work() override;
};
