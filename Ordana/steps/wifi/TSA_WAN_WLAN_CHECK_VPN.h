#pragma once
// Checks the VPN account of the PPTP and L2TP pages before the set-up: server, user and password
// given (blanks alone do not count), each as the set-ups would write it (the server an address or
// a plain host name, user and password without a blank or a control character), and a server
// that is either a dotted address ending in a whole number other than 0 or a name with a dot
// that is not its last character. A failure is kept in the state (VpnInputError), so the page
// says what was wrong.

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

struct TWLAN_PPTP;

class TSA_WAN_WLAN_CHECK_VPN : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // "OK" or "Error" for the account.
  static std::string Check(const TWLAN_PPTP& account);
  // The server rule alone. It passes only what the set-ups take (accountrules::ServerFits), and
  // of that: a text of three dots whose first three parts are whole numbers is an address, which
  // passes when its last part is a whole number other than 0; any other text is a name, which
  // passes when it holds a dot that is not its last character.
  static bool IsServer(const std::string& server);

 protected:
  int GaugeSeconds() const override { return 120; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
