#pragma once
// A step of the route list's scenario that does no work of its own: the route list page makes the
// new route before it runs the add transition. It names no outcome, so the chain ends here.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_SROUTE_ADD : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override { return StepResult::None(); }
};
