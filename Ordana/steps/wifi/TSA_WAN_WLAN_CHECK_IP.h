#pragma once
// Checks the fixed WAN address settings of the uplink and hand-set address page by the set-ups'
// own rule (wan::CheckStaticWan): address, mask and gateway dotted IPv4 addresses, the mask
// contiguous, the address a host of its network and the gateway another host inside it. A DNS
// server is not required; one given must be a dotted IPv4 address, as its console line takes it.
// A failure is kept in the state (WanIpValid), so the address page can say what was wrong, in the
// rule's own words (Refusal).

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

struct AddedText;
struct TWLAN_IP;

class TSA_WAN_WLAN_CHECK_IP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // "OK" or "Error" for the settings.
  static std::string Check(const TWLAN_IP& settings);
  // The note of the address page for settings the check refuses (the first fault: address, mask
  // and gateway, then a DNS server); nullptr for settings it takes.
  static const AddedText* Refusal(const TWLAN_IP& settings);
  // A dotted IPv4 address (four decimal parts 0 to 255, nothing else) whose last part is not 0.
  static bool IsHostAddress(const std::string& text);

 protected:
  int GaugeSeconds() const override { return 120; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
