#pragma once
// Checks the network name and key of the Wi-Fi settings page before they go to the device.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TSACheckParamsWLAN : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // The outcome for the security mode, name and key: "Next" or the name of the first fault.
  static std::string Check(int mode, const std::string& name, const std::string& key);

 protected:
  StepResult Work() override;
};
