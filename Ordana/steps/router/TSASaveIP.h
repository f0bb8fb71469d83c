#pragma once
// Moves the address loop on to the next channel.

#include "Ordana/engine/TStepAlgoritm.h"

class TSASaveIP : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
