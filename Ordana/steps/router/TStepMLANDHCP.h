#pragma once
// The manual editor's DHCP pool page: the first address and the size of the pool the device's
// LAN hands out. Going on (NEXT) refuses a first address whose numbers make no address (one left
// empty, one out of its range) and a size the device set-up refuses (one with a control
// character), with a note that says why; another button leaves the page keeping the size it had.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;
class QLineEdit;

class TStepMLANDHCP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel *laCLIENT_IP_POOL_START_ADDRESS = nullptr, *laSIZE_CLIENT_IP_POOL = nullptr;
  CEditIPAddr* edCLIENT_IP_POOL_START_ADDRESS = nullptr;
  QLineEdit* edSIZE_CLIENT_IP_POOL = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
