#pragma once
// The provider page: hosts the provider form on the page.

#include <QString>

#include "Ordana/shell/TStepPage.h"

class TStepProvider : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void UpdateNextButton() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QString LocationName;

 protected:
  void Build(QWidget* inner) override;
};
