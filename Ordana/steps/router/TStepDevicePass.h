#pragma once
// The page that asks for a new device password, twice; the wizard state follows every change. NEXT
// waits for a password the set-up takes (devicepassword::Acceptable, its own rule): both entries
// the same, not empty, Latin letters and digits only. A character it refuses is named in the note
// under the pair: a control character (a pasted line end) or any other one.

#include "Ordana/shell/TStepPage.h"

class PasswordPair;
class QCheckBox;
class QLabel;
class QLineEdit;

class TStepDevicePass : public TStepPage {
 public:
  using TStepPage::TStepPage;
  // NEXT by the set-up's rule.
  void UpdateNextButton() override;

  // The new password and its repetition, one under the other, without a match label.
  PasswordPair* Password = nullptr;
  QLineEdit* edNew1 = nullptr;  // the pair's edits and show box
  QLineEdit* edNew2 = nullptr;
  QCheckBox* cbShow = nullptr;
  QLabel* laBadChar = nullptr;  // shown while an edit holds a character the set-up refuses
  QLabel* laMatch = nullptr;    // whether the confirmation agrees, as the login pages say it

 protected:
  void Build(QWidget* inner) override;

 private:
  void Store();
};
