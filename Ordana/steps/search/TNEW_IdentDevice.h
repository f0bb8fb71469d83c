#pragma once
// Identifies the current device with the password it holds (the one the user typed, say):
// "OK" when the device named a known model, "DeviceNotResponse" when it did not answer,
// "ErrorPassword" when it refused the login or the password is only blanks (then nothing is
// sent), "ErrorIdent" for any other answer.

#include "Ordana/engine/TStepAlgoritm.h"

#include <cstdint>
#include <string>

class TNEW_IdentDevice : public TStepAlgoritm {
 public:
  TNEW_IdentDevice(StepServices& services, int32_t stepId) : TStepAlgoritm(services, stepId) {}

  // The outcome for the device's status after the identification.
  static std::string OutcomeOf(int32_t status);

 protected:
  int GaugeSeconds() const override { return 100; }
  StepResult Work() override;
  // A session component that fails is a device that cannot be reached.
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
};
