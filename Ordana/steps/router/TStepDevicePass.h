#pragma once
// The page that asks for a new device password, twice; the wizard state follows every change. A
// text with a control character (a pasted line end) is refused with a note and NEXT off.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TStepDevicePass : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;

  QLineEdit* edNew1 = nullptr;
  QLabel* laNew1 = nullptr;
  QLineEdit* edNew2 = nullptr;
  QLabel* laNew2 = nullptr;
  QCheckBox* cbShow = nullptr;
  QLabel* laBadChar = nullptr;  // shown while an edit holds a control character

 private:
  void Store();
  bool refused_ = false;
};
