#pragma once
// Ends the event-driven console session before a new device search ("sys quit", then closed).

#include "Ordana/engine/TStepAlgoritm.h"

class TStepAlgoritmDeviceSearch : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 160; }
};
