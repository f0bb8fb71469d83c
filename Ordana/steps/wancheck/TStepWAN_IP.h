#pragma once
// The router's fixed WAN address: address, mask and gateway, and the two DNS servers unless they
// come automatically. A typing error shows in the note; leaving the address with the mask still
// empty fills in the mask of the address's class. After a failed address check sent the user back
// here, the note says what is wrong. NEXT with an address the set-ups refuse stays on the page with
// a note that says what is wrong (wan::StaticWanFaultOf, their rule): a field left empty (the three
// go on one console line), a mask with holes, an address that is no host of its network (loopback,
// multicast, the network's own or broadcast address) or a gateway outside that network. Any other
// button stores what was typed.

#include <QMetaObject>

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;

class TStepWAN_IP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  ~TStepWAN_IP() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // Fills an empty mask from the address: what leaving the address edit does.
  void AddressLeft();

  CEditIPAddr *edIP = nullptr, *edMASK = nullptr, *edGATE = nullptr, *edDNS1 = nullptr,
              *edDNS2 = nullptr;
  QLabel *laIP = nullptr, *laMASK = nullptr, *laGATE = nullptr, *laDNS1 = nullptr,
         *laDNS2 = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  CEditIPAddr* AddEdit(QWidget* parent, QLabel*& caption, const QString& key,
                       const std::string& value, bool netmask);
  int Top = 0;
  QMetaObject::Connection focusWatch_;
};
