#pragma once
// The user wants no static routes: the route list is emptied and the route writers skip.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_NO_SROUTE : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
