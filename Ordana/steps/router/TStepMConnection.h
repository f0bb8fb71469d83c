#pragma once
// The manual editor's connection-kind page: an always-on connection, or one on demand with its
// idle time.

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class TStepMConnection : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laMAX_IDLE_TIME = nullptr;
  QRadioButton *rbNAILED_UP = nullptr, *rbON_DEMAND = nullptr;
  QLineEdit* edMAX_IDLE_TIME = nullptr;

 private:
  void UpdateIdleTime();

 protected:
  void Build(QWidget* inner) override;
};
