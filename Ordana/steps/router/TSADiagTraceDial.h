#pragma once
// Dials the PPP channel over the event-driven session and classifies the device's answer by
// the dial-failure labels.

#include "Ordana/steps/router/TDiagLabelledStep.h"

class TSADiagTraceDial : public TDiagLabelledStep {
 public:
  using TDiagLabelledStep::TDiagLabelledStep;

 protected:
  StepResult Work() override;

 private:
  void OnValues();
};
