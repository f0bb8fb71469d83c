#pragma once
// Appends a channel with the editor's defaults (at most eight) and edits it.

#include "Ordana/steps/router/ManualDecision.h"

class TSAAddChannel : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
