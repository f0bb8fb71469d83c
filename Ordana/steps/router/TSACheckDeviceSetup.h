#pragma once
// Ends the chain of actions.

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckDeviceSetup : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override { return StepResult::None(); }
};
