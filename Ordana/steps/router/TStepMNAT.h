#pragma once
// The manual editor's NAT page for the current channel.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;

class TStepMNAT : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laNAT = nullptr;
  QComboBox* cbNAT = nullptr;
};
