#pragma once
// Switches the current user's Internet connection settings to a direct connection and always
// goes on to the Internet check.

#include "Ordana/engine/TStepAlgoritm.h"

class TSASetInternetSettings : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
};
