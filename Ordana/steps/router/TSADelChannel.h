#pragma once
// Deletes the channel chosen on the channel list; the first channel always stays.

#include "Ordana/steps/router/ManualDecision.h"

class TSADelChannel : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
