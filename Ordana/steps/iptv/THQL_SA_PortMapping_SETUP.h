#pragma once
// Writes the IPTV port chosen on the port page to the router (the SALVANTO line applies it with
// its own command) and judges the change by logging in again afterwards: a router that no longer
// answers names "DeviceNotResponse". The usage report of the IPTV set-up follows that judgement.

#include "Ordana/steps/iptv/IptvPortAction.h"

class THQL_SA_PortMapping_SETUP : public IptvPortAction {
 public:
  using IptvPortAction::IptvPortAction;

  // The usage report's kind of an IPTV set-up.
  static constexpr uint8_t kReportKind = 5;

 protected:
  int GaugeSeconds() const override { return 70; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
