#pragma once
// The address page of the Wi-Fi uplink: whether the router's WAN side takes its address
// automatically or a fixed one, with address, mask, gateway and three DNS servers. The inputs
// show only for a fixed address, and only then are the DNS servers kept (the automatic button
// leaves none, so the set-up asks for automatic DNS). After a failed address check sent the user
// back here, the note says what was wrong, in the check's own words (TSA_WAN_WLAN_CHECK_IP::
// Refusal: a mask with holes, an address that is no host of its network, a gateway outside it).
// NEXT refuses only a number of a shown input that makes no address (one left empty, one out of
// its range), naming it; the check after the page judges the values.

#include <QMetaObject>

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;
class QRadioButton;

class TS_WAN_WLAN_IP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  ~TS_WAN_WLAN_IP() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // Fills an empty mask from the address: what leaving the address input does.
  void AddressLeft();

  QLabel* laNote = nullptr;
  QRadioButton *rbAuto = nullptr, *rbStatic = nullptr;
  QWidget *pnAddress = nullptr, *pnDns = nullptr;
  CEditIPAddr *edIP = nullptr, *edMASK = nullptr, *edGATE = nullptr;
  CEditIPAddr *edDNS1 = nullptr, *edDNS2 = nullptr, *edDNS3 = nullptr;
  QLabel *laIP = nullptr, *laMASK = nullptr, *laGATE = nullptr;
  QLabel *laDNS1 = nullptr, *laDNS2 = nullptr, *laDNS3 = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  CEditIPAddr* AddInput(QWidget* panel, QLabel*& caption, const char* key, int row,
                        const std::string& value, bool netmask);
  void ShowInputs();
  void ShowCheckNote();

  QMetaObject::Connection focusWatch_;
};
