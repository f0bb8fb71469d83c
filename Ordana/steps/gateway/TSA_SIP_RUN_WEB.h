#pragma once
// Opens the current device's web interface in the user's browser. Only a dotted IPv4 address
// makes the page's address: any other text in the device record opens nothing. When no browser
// opens, a message gives the address to open by hand.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_SIP_RUN_WEB : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
