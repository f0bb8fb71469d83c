#pragma once
// The page for a device that refused the factory password: asks for its password, optionally
// twice, and gives the current device each change at once.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TStepModemPassword : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;

  QLineEdit* edPassword = nullptr;
  QLabel* laPassword = nullptr;
  QLineEdit* edPassword2 = nullptr;
  QLabel* laPassword2 = nullptr;
  QCheckBox* cbPASSWORD = nullptr;  // checked: the password is typed twice
  QLabel* laMatch = nullptr;
  QCheckBox* cbShow = nullptr;
  QLabel* laNote = nullptr;

 private:
  void Update();
};
