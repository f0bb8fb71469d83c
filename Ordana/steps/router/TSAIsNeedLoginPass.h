#pragma once
// Whether the tariff needs the PPP login page: "LoginPassword" when its utility or one of its
// channels uses PPP.

#include "Ordana/engine/TStepAlgoritm.h"

class TSAIsNeedLoginPass : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
