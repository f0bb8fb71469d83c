#pragma once
// Whether the identified model has a wireless interface.

#include "Ordana/engine/TStepAlgoritm.h"

class TSAIsWLANPresent : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  // Without an identified device there is no Wi-Fi to set up.
  std::string FailureOutcome() const override { return "Absent"; }
};
