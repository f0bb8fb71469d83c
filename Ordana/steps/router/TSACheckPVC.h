#pragma once
// Whether a service's port group still needs its ports chosen by hand: a group of an extra
// channel with more than one port.

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckPVC : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
};
