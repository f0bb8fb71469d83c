#pragma once
// The head of the address loop: "IP addresses" while the current channel is a routed one with a
// fixed WAN address or DNS, else on to the firmware check.

#include "Ordana/engine/TStepAlgoritm.h"

class TSAIsNeedIP : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
