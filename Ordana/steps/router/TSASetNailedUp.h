#pragma once
// Writes whether the PPP channel stays up (nailed-up) or dials on demand, over the blocking
// session; on models that reboot for a PPPoA change only the system log is switched off.

#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TStepAlgoritm.h"

class TSASetNailedUp : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  std::string exitCommand_;
  TTelnetParams params_;
  std::vector<std::string> lines_;
  bool pppoaReboot_ = false;
};
