#pragma once
// Decides whether the tariff's extra channels (IPTV, VoIP) need their own ports, and marks a
// static route that both the channel and the model ask for.

#include "Ordana/engine/TStepAlgoritm.h"

class TSAIsNeedPVC : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
