#pragma once
// The provider gateway of the ADSL static route: one address field, filled with the gateway
// found on the device. Leaving the page by any button keeps what the field shows; NEXT with
// numbers that make no address (one left empty, one out of its range) stays with a note that
// names them.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;

class TStepStaticRouteGate : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  CEditIPAddr* edGATE = nullptr;
  QLabel* laGATE = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
