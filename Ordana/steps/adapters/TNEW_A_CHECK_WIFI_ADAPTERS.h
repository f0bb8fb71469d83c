#pragma once
// Logs every interface of the PC and tells whether a Wi-Fi interface is up with an address, so
// that the user can be asked to switch it off: "WIFIAdapterOn" or "Next". The check only warns:
// a search server that cannot answer is logged and gives "Next".

#include "Ordana/engine/TStepAlgoritm.h"

class TNEW_A_CHECK_WIFI_ADAPTERS : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 10; }
  StepResult Work() override;
  std::string FailureOutcome() const override { return "Next"; }
};
