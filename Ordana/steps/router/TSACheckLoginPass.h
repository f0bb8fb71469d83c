#pragma once
// Leads from the login page into the address loop.

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckLoginPass : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
