#pragma once
// The Annex choice of a modem that takes both: Annex A or Annex B, with the scenario's note
// below. Going on by any button stores the choice.

#include "Ordana/shell/TStepPage.h"

class QRadioButton;

class TStepAnnex : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QRadioButton *rbAnnexA = nullptr, *rbAnnexB = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
