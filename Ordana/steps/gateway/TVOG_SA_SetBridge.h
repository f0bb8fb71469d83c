#pragma once
// Switches a VOG gateway that works as a router into bridge mode and finds it again. Before
// anything changes it reads the WAN port's MAC and gives the PC an extra address in the
// management network 192.168.5.0/24 (the search server takes it back when the wizard ends);
// then it opens the gateway's services to the LAN side, sets a free address of that network as
// the management address, remembers that address and the WAN MAC in the registry and switches
// the mode. Afterwards the gateway is looked for by an ARP scan of the PC's networks (its LAN or
// WAN MAC) and on its console (the address its WAN DHCP client obtained). A gateway that is a
// bridge already is left as it is. "CanNotFind" when the gateway does not answer before the
// switch, its WAN MAC or management address is refused, or neither search finds it afterwards.

#include <string>
#include <vector>

#include "Ordana/steps/gateway/GatewayModeAction.h"

class TVOG_SA_SetBridge : public GatewayModeAction {
 public:
  using GatewayModeAction::GatewayModeAction;

 protected:
  int GaugeSeconds() const override { return 70; }
  std::string FailureOutcome() const override { return "CanNotFind"; }
  StepResult Work() override;

 private:
  // Whether the scan found the gateway (the record then follows it).
  bool FindByScan();
  // Whether the gateway answered on its console at its address now (the record then follows
  // its WAN DHCP address, when it shows one).
  bool FindByConsole();

  std::string WanMac;
  std::string ManagementIp;
};
