#pragma once
// The ATM address of the current channel typed by hand: VPI and VCI, digits only, held within
// their ranges while typing (a VPI above 255 becomes 255, a VCI above 65535 becomes 65535, a VCI
// below 32 stays with a note). An error of the channel check that sent the user back shows
// below the edits. Every button goes on and stores both texts as typed.

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;

class TS_GET_VPI_VCI : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit *edVPI = nullptr, *edVCI = nullptr;
  QLabel *laVPI = nullptr, *laVCI = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void VpiChange();
  void VciChange();
  void ShowError(const QString& key);
};
