#pragma once
// Makes the router a Wi-Fi gateway that adds its network to an existing one: the model's
// operation mode line, the network's name, its security line with the key, the channel and the
// gateway switched on, then the bridge reload. A network of another kind of security
// (wifisummary::kOtherSecurity) switches the gateway off instead. The result page's Wi-Fi summary
// is filled from the network, and the Wi-Fi settings text file is written when the user asked for
// it and a folder is set (a failure to write it is logged; the router is set up all the same).
//
// Outcomes: "Next", "OFF" (the gateway switched off; no file), "ConnectError" (no network chosen,
// a value no console line can take, no session, or a line left unanswered: the rest is not
// sent).

#include "Ordana/steps/wifi/NetworkSetupAction.h"

class TSA_WAN_WLAN_GATE_SETUP : public NetworkSetupAction {
 public:
  using NetworkSetupAction::NetworkSetupAction;

  static constexpr int kTimeOutMs = 100000;

 protected:
  int GaugeSeconds() const override { return 100; }
  int TimeOutMs() const override { return kTimeOutMs; }
  StepResult Work() override;
};
