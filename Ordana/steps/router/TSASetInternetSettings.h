#pragma once
// Switches the desktop's proxy settings to a direct connection (the running account's and every
// other account's the wizard may reach), keeps what it found for the result page, and always goes
// on to the Internet check.

#include "Ordana/engine/TStepAlgoritm.h"

class TSASetInternetSettings : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
};
