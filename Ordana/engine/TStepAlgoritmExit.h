#pragma once
// The action of step type algoritm_exit: ends the wizard.

#include "Ordana/engine/TStepAlgoritm.h"

class TStepAlgoritmExit : public TStepAlgoritm {
 public:
  // Loads nothing and logs nothing: no frame.
  TStepAlgoritmExit(StepServices& services, int32_t stepId)
      : TStepAlgoritm(services, stepId, Frame::Skipped) {}

 protected:
  StepResult Work() override;
  bool RunsInServiceMode() const override { return true; }
};
