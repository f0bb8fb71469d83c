#pragma once
// The choice among several networks of the Wi-Fi tariff that the survey found: a drop-down of
// their names and signal levels, strongest first. Each item stands for its own surveyed network,
// whatever its name holds (a comma, the words of the level), and leaving the page makes it the
// network to join, with an address from the provider.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;

class TStepSelectSSID : public TStepPage {
 public:
  using TStepPage::TStepPage;

  QComboBox* cbSSID = nullptr;
  QLabel* laSSID = nullptr;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;
};
