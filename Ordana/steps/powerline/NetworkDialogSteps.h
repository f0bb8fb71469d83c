#pragma once
// The actions around the powerline network dialog of routers with a HomePlug AV part: the
// reading before the dialog (227), the write of the chosen mode, network password and keys after
// it (229), the registration of one adapter's key typed on the add page (231) and whether the
// part is switched on (232).

#include <string>

#include "Ordana/steps/powerline/RouterPowerline.h"

class THQL_PW2_A_INIT : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};

class THQL_PW2_A_SET_NMK : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};

class THQL_PW2_A_DAK_SETUP : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  // A key that could not be stored goes back to the add page for another try.
  std::string FailureOutcome() const override { return "Error"; }
  StepResult Work() override;
};

class THQL_PW2_A_CHECK_ONOFF : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "OFF"; }
  StepResult Work() override;
};
