#pragma once
// The manual editor's DNS page: the servers the wizard gives the PC, or automatic ones
// ("0.0.0.0"). NEXT with a server typed whose numbers make no address (one left empty, one out of
// its range) stays on the page with a note that names it.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QCheckBox;
class QLabel;

class TStepMDNS : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  CEditIPAddr *edDNS1 = nullptr, *edDNS2 = nullptr;
  QLabel *laDNS1 = nullptr, *laDNS2 = nullptr;
  QCheckBox* cbMANUAL_DNS = nullptr;

 private:
  void UpdateEnabled();

 protected:
  void Build(QWidget* inner) override;
};
