#pragma once
// The VPN server pages: the tariff's utility's server (kept with the tariff) and the server of an
// Ethernet router's PPTP or L2TP connection (kept in the wizard state), each a note over one edit.
// Neither refuses a button: the step that uses the server judges it, and the utility's page, back
// from that step with a server it refused, says so in its note.

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;

class VpnServerPage : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laVPN = nullptr;
  QLineEdit* edVPN = nullptr;

 protected:
  void Build(QWidget* inner) override;
  // Where the typed server is kept.
  virtual std::string& Server() const = 0;
  virtual bool FocusEdit() const { return false; }
  // Whether the note tells a held server the utility's set-up refuses.
  virtual bool ChecksServer() const { return false; }
};
