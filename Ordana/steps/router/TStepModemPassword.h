#pragma once
// The page for a device that refused the factory password: asks for its password, optionally
// twice, and gives the current device each change at once. A password with a control character
// (a pasted line end) would type console lines of its own: it is refused with a note, never
// stored, and NEXT stays off.

#include "Ordana/shell/TStepPage.h"

class PasswordPair;
class QCheckBox;
class QLabel;
class QLineEdit;

class TStepModemPassword : public TStepPage {
 public:
  using TStepPage::TStepPage;

  PasswordPair* Password = nullptr;

  // The pair's controls.
  QLineEdit* edPassword = nullptr;
  QLineEdit* edPassword2 = nullptr;
  QLabel* laMatch = nullptr;
  QCheckBox* cbShow = nullptr;
  QCheckBox* cbPASSWORD = nullptr;  // checked: the password is typed twice
  QLabel* laNote = nullptr;
  QLabel* laBadChar = nullptr;  // shown while an edit holds a control character

 protected:
  void Build(QWidget* inner) override;

 private:
  void Update();
};
