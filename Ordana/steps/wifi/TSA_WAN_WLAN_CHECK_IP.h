#pragma once
// Checks the uplink's fixed WAN address settings of the address page: address, mask and
// gateway given, a DNS server unless they come automatically, every address a dotted IPv4
// address whose last part is not 0, and a contiguous mask; then the set-up's own rule
// (wan::StaticWanRefused): the address a host of its network, the gateway inside it. A failure is
// kept in the state (WanIpValid), so the address page can say what was wrong.

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

struct TWLAN_IP;

class TSA_WAN_WLAN_CHECK_IP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // "OK" or "Error" for the settings, in the order the rules are tried.
  static std::string Check(const TWLAN_IP& settings);
  // A dotted IPv4 address (four decimal parts 0 to 255, nothing else) whose last part is not 0.
  static bool IsHostAddress(const std::string& text);

 protected:
  int GaugeSeconds() const override { return 120; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
