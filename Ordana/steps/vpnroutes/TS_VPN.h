#pragma once
// The server page of the tariff's utility, kept with the tariff.

#include "Ordana/steps/vpnroutes/VpnServerPage.h"

class TS_VPN : public VpnServerPage {
 public:
  using VpnServerPage::VpnServerPage;

 protected:
  std::string& Server() const override;
  bool ChecksServer() const override { return true; }
};
