#pragma once
// What the third generation's two key writes share: the login, the write of the chosen records
// of the wizard state's DakList with a second try each, and their marks.

#include <cstddef>
#include <vector>

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class DakListWrite : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 55; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  // Writes the records of DakList at these places.
  StepResult WriteRecords(const std::vector<std::size_t>& which);
};
