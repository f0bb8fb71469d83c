#pragma once
// Decides whether the identified device gets a firmware update before its set-up: an unknown
// model is not supported; an update runs when the firmware folders are there and either the
// user chose one or the device's firmware is out of date.

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckUpdateMP : public TStepAlgoritm {
 public:
  TSACheckUpdateMP(StepServices& services, int32_t stepId) : TStepAlgoritm(services, stepId) {}

 protected:
  StepResult Work() override;
};
