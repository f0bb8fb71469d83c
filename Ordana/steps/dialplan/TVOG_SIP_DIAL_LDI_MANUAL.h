#pragma once
// The long-distance and international access codes typed by hand. Shown after a failed check,
// the page says which code was wrong. The codes are kept in the plan; no step sends them.

#include "Ordana/shell/TStepPage.h"

class QLineEdit;

class TVOG_SIP_DIAL_LDI_MANUAL : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* VOGSIP_laLongDistance = nullptr;
  QLineEdit* VOGSIP_laInternational = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
