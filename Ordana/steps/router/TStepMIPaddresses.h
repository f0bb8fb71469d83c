#pragma once
// The manual editor's WAN page of the current channel: an address from the provider or a fixed
// one with its mask (and its gateway for ENET ENCAP), and the DNS servers. NEXT with a fixed
// address the device set-up would refuse stays on the page, what was typed kept, with a note that
// says what is wrong, by the set-up's own rule (devicesetup::FixedAddressRefused: a host of its
// network, outside the router's own LAN); a number that makes no address is named first.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QCheckBox;
class QLabel;

class TStepMIPaddresses : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  int Top = 0, CaptionLeft = 27, InputLeft = 227, AddressTop = 46, DnsTop = 0;
  CEditIPAddr *edIP = nullptr, *edMASK = nullptr, *edGATE = nullptr, *edDNS1 = nullptr,
              *edDNS2 = nullptr;
  QLabel *laIP = nullptr, *laMASK = nullptr, *laGATE = nullptr, *laDNS1 = nullptr,
         *laDNS2 = nullptr;
  QCheckBox *cbDHCP = nullptr, *cbDNS = nullptr;

 private:
  CEditIPAddr* AddEdit(QWidget* parent, QLabel*& caption, const QString& key,
                       const std::string& value, bool netmask);
  void UpdateEnabled();
  // The note on the fixed address typed when the set-up would refuse it; empty when it takes it.
  QString Refusal() const;

 protected:
  void Build(QWidget* inner) override;
};
