#pragma once
// Reads which LAN port the router keeps for the IPTV receiver into the wizard state
// (IptvConnector), for the port page to show: from the reply markers of the model's IPTV section,
// or on the SALVANTO line from its status text.

#include "Ordana/steps/iptv/IptvPortAction.h"

class THQL_SA_PortMapping_PREPARE : public IptvPortAction {
 public:
  using IptvPortAction::IptvPortAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
