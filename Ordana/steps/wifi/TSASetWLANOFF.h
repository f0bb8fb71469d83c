#pragma once
// Switches the device's Wi-Fi off: the model's lines go out over the event-driven console
// session, and the outcome comes once the device has answered the last of them (or the session
// failed).

#include "Ordana/engine/TStepAlgoritm.h"

class TSASetWLANOFF : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override;

 private:
  void Finish(const std::string& outcome);
  // A failed session leads to "DeviceNotResponse" where the scenario has it, else to "Next".
  void Failed(const std::string& reason);
};
