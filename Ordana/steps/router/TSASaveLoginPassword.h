#pragma once
// Writes the PPP channel's login and password to the device over the session over Kestrum and
// keeps the channel file; names "DiagADSLStatus" only when the device took every line.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TSASaveLoginPassword : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  std::string exitCommand_;
};
