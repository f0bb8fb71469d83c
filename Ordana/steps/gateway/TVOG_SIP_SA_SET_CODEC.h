#pragma once
// Writes the gateway's codec order from the codec choice (and, for G.711 first, the SIP
// provider): primary, second and third codec, then saved. Next in every case.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SIP_SA_SET_CODEC : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
