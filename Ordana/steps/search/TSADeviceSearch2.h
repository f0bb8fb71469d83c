#pragma once
// A step type that shows the progress panel and ends the chain there: the scenario leads
// nowhere from it.

#include "Ordana/engine/TStepAlgoritm.h"

class TSADeviceSearch2 : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override { return StepResult::None(); }
};
