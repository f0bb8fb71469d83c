#pragma once
// Loads the chosen tariff (ADSL channels and port groups, WAN parameters or Wi-Fi uplink) and
// branches by its link type, or, when the provider is not listed, by the device's link types.

#include "Ordana/engine/TStepAlgoritm.h"

class TSALoadChannels : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;
  // Replaces the provider database's channels with one default PPPoE channel.
  void AddDefaultChannel();

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
  // Runs in service mode too.
  bool RunsInServiceMode() const override { return true; }
};
