#pragma once
// Whether the scenario asks for a new device password: only while the device still has the
// factory one.

#include "Ordana/engine/TStepAlgoritm.h"

class TSAIsNeedDevicePass : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  // Without a device there is no password to change.
  std::string FailureOutcome() const override { return "Skip"; }
};
