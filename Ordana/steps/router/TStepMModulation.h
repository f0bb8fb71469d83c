#pragma once
// The manual editor's ADSL page: the modulation the model offers and, on models with both, the
// annex; Annex B leaves out the Annex M and RE-ADSL2 modulations.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;
class QRadioButton;

class TStepMModulation : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QComboBox* cbMODULATION = nullptr;
  QLabel* laMODULATION = nullptr;
  QRadioButton *rbAnnexA = nullptr, *rbAnnexB = nullptr;

 private:
  void Refill();

 protected:
  void Build(QWidget* inner) override;
};
