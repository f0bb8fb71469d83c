#pragma once
// The server page of an Ethernet router's PPTP or L2TP connection, kept in the wizard state: NEXT
// waits for a server the router's set-up writes.

#include "Ordana/steps/vpnroutes/VpnServerPage.h"

class TSA_VPN_ETHERNET : public VpnServerPage {
 public:
  using VpnServerPage::VpnServerPage;

 protected:
  std::string& Server() const override;
  bool FocusEdit() const override { return true; }
  bool ChecksTyped() const override { return true; }
};
