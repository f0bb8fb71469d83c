#pragma once
// How the gateway's city line dials: tone or pulse. The page asks the gateway first and starts
// on what it reports; a gateway that detects the type itself (auto) starts with neither chosen,
// and leaving the page without a choice keeps auto.

#include <cstdint>

#include "Ordana/shell/TStepPage.h"

class QRadioButton;
class TVOGSIP;

class TVOG_SIP_DIAL_MODE : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QRadioButton* rbVOGSIP_TONE = nullptr;
  QRadioButton* rbVOGSIP_PULSE = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The dialling type the current device reports over its console; current when it reports none
  // or cannot be asked.
  uint8_t AskDevice(uint8_t current);
};
