#pragma once
// The action of step type algoritm_exit: ends the wizard.

#include "TStepAlgoritm.h"

class TStepAlgoritmExit : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;
  void Execute() override;
  // Derived from TStepAlgoritm directly, but loads nothing.
};
