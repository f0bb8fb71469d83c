#pragma once
// The UPnP pair of chains (164): the chain of "ON" runs first, then the step goes on by "OFF".

#include "Ordana/engine/TStepAlgoritm.h"

class TPFA_SET_UPNP_ON_OFF : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
