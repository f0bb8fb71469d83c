#pragma once
// Sends the scenario down the branch of the current device's line: named models first, then the
// model's link types and interfaces (a powerline bridge last). A device that fits no branch
// ends the chain here.

#include "Ordana/steps/base/DecisionStep.h"

struct TDevice;

class TSACheckDeviceType : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // A powerline bridge: a model with a powerline part and no Internet link, Wi-Fi or telephony.
  static constexpr const char* kBridgeBranch = "HPAV_BRIDGE";
  // The HQL line's own connection chain, where the scenario has one; elsewhere the ordinary HQL
  // model takes the Ethernet branch as before.
  static constexpr const char* kHqlBranch = "HQL";
  // An ADSL router whose powerline part is set up by the second generation's network dialog,
  // where the scenario has that branch; elsewhere it takes the ADSL powerline branch as before.
  static constexpr const char* kSecondGenerationBranch = "ADSL_WLAN_PW2";
  // The branch of a model record; empty when no branch fits.
  static std::string Branch(const TDevice& device);

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
