#pragma once
// Asks the device search server whether the PC itself dials the Internet: a VPN tunnel or a
// PPPoE session of the PC's own means the SIP set-up must take the gateway's connection over.
// The answer goes to SipPppState (0 PPPoE, 1 VPN, 2 none); a server that cannot say is "none".

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_SIP_CHECK_PPP : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
