#pragma once
// Stores the route the route page made and the check passed: a new route is appended to the
// list, an edited one is copied into the entry it edits. "Next" in every case; a save with no
// route or an entry that is no longer there changes nothing and says so in the log.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_SROUTE_SAVE : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 15; }
  StepResult Work() override;
};
