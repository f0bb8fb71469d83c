#pragma once
// Run once the device has become a wireless bridge to another router (WAD): whether the PC
// reaches that network through it. After the device's restart, the PC adapter the device was
// found through gives back its lease and takes a new one (now from the other router), and the
// gateway of that lease is pinged.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_WLAN_WAD_CHECK : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // The device's restart into bridge mode.
  static constexpr int kRestartMs = 20000;

 protected:
  int GaugeSeconds() const override { return 90; }
  // A failure on the way (the adapter listing, the lease) means the PC does not reach the network.
  std::string FailureOutcome() const override { return "No"; }
  StepResult Work() override;

 private:
};
