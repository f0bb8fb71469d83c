#pragma once
// Leads from the route list to the route page for an edit: the list page has made the edited
// copy already, so this only names "OK".

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_SROUTE_EDIT : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 120; }
  StepResult Work() override { return StepResult::Outcome("OK"); }
};
