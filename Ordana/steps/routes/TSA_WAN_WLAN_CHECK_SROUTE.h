#pragma once
// Checks the route the route page made: "OK" when address and mask are given, the mask is a
// netmask, the address was typed as the network address of its mask, it does not lead into the
// device's own LAN and no other entry of the list is the same route (an edited route is not
// compared with the entry it edits). Otherwise the failure is flagged for the route page, which
// shows the reason, and the outcome is "Error".

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_WLAN_CHECK_SROUTE : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  int GaugeSeconds() const override { return 120; }
  StepResult Work() override;
};
