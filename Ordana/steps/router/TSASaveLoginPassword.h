#pragma once
// Writes the PPP channel's login and password to the device over the session over Kestrum and
// keeps the channel file. A login the device did not take leads to "DeviceNotResponse" where the
// scenario has it; elsewhere the diagnosis follows with "DiagADSLStatus" as after a good write.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TSASaveLoginPassword : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override;

 private:
  std::string exitCommand_;
};
