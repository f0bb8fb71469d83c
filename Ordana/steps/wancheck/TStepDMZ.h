#pragma once
// Whether the router's DMZ is switched on: two radio buttons, off above on. The choice is kept in
// the wizard state only; no set-up line writes it to the device.

#include "Ordana/shell/TStepPage.h"

class QRadioButton;

class TStepDMZ : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QRadioButton* rbDMZ_OFF = nullptr;
  QRadioButton* rbDMZ_ON = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
