#pragma once
// The page that asks whether the device's Wi-Fi is to be switched off; every click stores the
// choice, and NEXT, which switches it off, goes on only while the box is ticked.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QLabel;

class TStepWLAN : public TStepPage {
 public:
  using TStepPage::TStepPage;

  QCheckBox* cbWLAN = nullptr;
  QLabel* laNote = nullptr;

  void UpdateNextButton() override;

 protected:
  void Build(QWidget* inner) override;
};
