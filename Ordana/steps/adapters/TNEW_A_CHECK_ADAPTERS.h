#pragma once
// Counts the PC's wired adapters and tells whether an active wired interface has a fixed
// address: "NoAdapters", "OneAdapterStaticIP", "ManyAdaptersStaticIP" or "Next". The check only
// warns: a search server that cannot answer is logged and gives "Next".

#include "Ordana/engine/TStepAlgoritm.h"

class TNEW_A_CHECK_ADAPTERS : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 10; }
  StepResult Work() override;
  std::string FailureOutcome() const override { return "Next"; }
};
