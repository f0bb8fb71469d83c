#pragma once
// The manual editor's NAT page for the current channel.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;

class TStepMNAT : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laNAT = nullptr;
  QComboBox* cbNAT = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
