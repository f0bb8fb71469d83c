#pragma once
// Checks the folder the diagnostic archive goes to: an existing folder the wizard can write in
// leads on to the archive, anything else back to the folder page.

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckPath : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
};
