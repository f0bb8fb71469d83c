#pragma once
// Base of the manual channel editor's decisions: each sizes the gauge, does nothing in service
// mode, and otherwise names the outcome its Decide() gives at once.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TSetup;

class ManualDecision : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() final;
  virtual int GaugeMax() const { return 15; }
  virtual std::string Decide(TSetup& state) = 0;
};
