#pragma once
// Makes the router a further access point of a network, or a wireless bridge (WAD, Wi-Fi mode 3)
// to another router, at the LAN address chosen on the address page (NewDeviceIp). Over the
// blocking session (three connects), in this order: the operating mode (not for a bridge), the
// band, the radio's role (a bridge; an access point on the least-loaded channel of the last
// survey, 6 when none can be computed), the network name, the security line with the key, the
// LAN address, the bridge's operating mode, the factory WAN MAC; then the reload, which moves
// the device to its new address, and the device record moves with it (through the device list,
// so its row of the node grid shows it); the result page names the device's own WAN MAC, which
// the clone line went back to. The address must be a dotted IPv4 address, else
// nothing is sent. The device record notes the radio's role (WirelessMode), and
// the summary of the network (WLAN_SEC_0..4) is filled. The Wi-Fi settings text file is written
// only when the user ticked it and a folder is set; a failure to write it is logged.
//
// Outcomes: "OK", "ConnectError" (no session after three connects, or a line not answered: the
// session is closed and the rest is not sent). Cancel, exit or the wizard's end before the first
// line end the chain at the step.

#include <string>
#include <vector>

#include "Ordana/steps/wifi/NetworkSetupAction.h"

class TSA_WAN_WLAN_AP_SETUP : public NetworkSetupAction {
 public:
  using NetworkSetupAction::NetworkSetupAction;

  static constexpr int kSessionTimeOutMs = 80000;
  static constexpr int kConnects = 3;
  // The channel of an access point when the survey gives none.
  static constexpr int kFallbackChannel = 6;

 protected:
  int GaugeSeconds() const override { return 110; }
  int TimeOutMs() const override { return kSessionTimeOutMs; }
  StepResult Work() override;

 private:
  // The console lines of the set-up, the reload not among them.
  std::vector<std::string> SetupLines();
};
