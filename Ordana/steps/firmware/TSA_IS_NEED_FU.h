#pragma once
// Whether the firmware is updated now: the user chose the update and the model has an image, or
// the device's firmware is out of date, and the program folder holds firmware images; never when
// the user chose on the update page to keep the firmware. Otherwise a device away from the
// factory address goes on as an access point or a client when it is one. The firmware the search
// found is kept for the steps after an update.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IS_NEED_FU : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
