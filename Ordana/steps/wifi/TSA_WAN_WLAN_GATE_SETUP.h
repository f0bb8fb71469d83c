#pragma once
// Makes the router a Wi-Fi gateway that adds its network to an existing one: the model's
// operation mode line, the network's name, its security line with the key, the channel and the
// gateway switched on, then the bridge reload. A network of unknown security (code 6) switches
// the gateway off instead. The result page's Wi-Fi summary is filled from the network, and the
// Wi-Fi settings text file is written when the user asked for it and a folder is set (a failure
// to write it is logged; the router is set up all the same).
//
// Outcomes: "Next", "OFF" (the gateway switched off; no file), "ConnectError" (no network chosen,
// a value no console line can take, no session, or a line left unanswered: the rest is not
// sent).

#include <cstdint>
#include <string>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_WAN_WLAN_GATE_SETUP : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  static constexpr int kTimeOutMs = 100000;
  // The security code of a network whose security the router cannot take.
  static constexpr uint8_t kUnknownSecurity = 6;

 protected:
  int GaugeSeconds() const override { return 100; }
  int TimeOutMs() const override { return kTimeOutMs; }
  std::string FailureOutcome() const override { return "ConnectError"; }
  StepResult Work() override;
};
