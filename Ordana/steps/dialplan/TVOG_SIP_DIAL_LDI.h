#pragma once
// The long-distance carriers of the dial-code database, with a box for typing the access codes
// instead (the carriers' rows are then out of use). The database lists no carriers yet, so the
// grid shows its header over an empty list. The box is kept in the plan for the next decision.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QTableWidget;

class TVOG_SIP_DIAL_LDI : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QTableWidget* sgTELECOMS = nullptr;
  QCheckBox* VOGSIP_LD_cbMANUAL = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
