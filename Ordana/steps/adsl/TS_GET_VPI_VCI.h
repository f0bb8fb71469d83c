#pragma once
// The ATM address of the current channel typed by hand: VPI and VCI, digits only. A number out of
// its range (a VPI above 255, a VCI outside 32 to 65535) stays as typed with the note of its range
// below the edits, and NEXT stays on the page with it, by the channel check's own rule
// (manualchannel::VpiFits, VciFits). An error of the channel check that sent the user back shows
// there too. Any other button goes on and stores both texts as typed.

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
