#pragma once
// The page that asks for a new device password, twice; the wizard state follows every change. A
// text with a control character (a pasted line end) is refused with a note and NEXT off.

#include "Ordana/shell/TStepPage.h"

class PasswordPair;
class QCheckBox;
class QLabel;
class QLineEdit;

class TStepDevicePass : public TStepPage {
 public:
  using TStepPage::TStepPage;

  // The new password and its repetition, one under the other, without a match label.
  PasswordPair* Password = nullptr;
  QLineEdit* edNew1 = nullptr;  // the pair's edits and show box
  QLineEdit* edNew2 = nullptr;
  QCheckBox* cbShow = nullptr;
  QLabel* laBadChar = nullptr;  // shown while an edit holds a control character
  QLabel* laMatch = nullptr;    // whether the confirmation agrees, as the login pages say it

 protected:
  void Build(QWidget* inner) override;

 private:
  void Store();
  bool refused_ = false;
};
