#pragma once
// The VPN server pages: the tariff's utility's server (kept with the tariff) and the server of an
// Ethernet router's PPTP or L2TP connection (kept in the wizard state), each a note over one edit.
// The router's page holds NEXT back until the server is one its set-up writes
// (accountrules::TunnelServerFits, the set-ups' own rule); a character it cannot take is named
// under the page's note. The utility's page refuses no button: its step judges the server, and
// the page, back from that step with a server it refused, says so in its note.

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;

class VpnServerPage : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;
  // The router's page: NEXT by the typed server, and the note on a character it cannot take.
  void UpdateNextButton() override;

  QLabel* laVPN = nullptr;
  QLineEdit* edVPN = nullptr;

 protected:
  void Build(QWidget* inner) override;
  // Where the typed server is kept.
  virtual std::string& Server() const = 0;
  virtual bool FocusEdit() const { return false; }
  // Whether the note tells a held server the utility's set-up refuses.
  virtual bool ChecksServer() const { return false; }
  // Whether the typed server must be one the router's set-up writes before NEXT.
  virtual bool ChecksTyped() const { return false; }

 private:
  // The server as the page keeps it: the typed text without the blanks at either end.
  std::string Typed() const;

  QString note_;  // the note over the edit, without a refusal
};
