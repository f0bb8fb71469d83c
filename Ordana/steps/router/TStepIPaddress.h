#pragma once
// The fixed addresses of the current channel: address, mask and gateway in the left column, the
// DNS servers in the right, each shown only when the channel's mode and static flags need it.
// Leaving the page writes the shown fields into the wizard state and into the channel.
//
// NEXT with an address the device set-up would refuse stays on the page, what was typed kept, with
// a note that says what is wrong, by the set-up's own rule (wan::StaticWanFaultOf): a routed
// channel's WAN address and mask (and its gateway, where the channel has one) a host of its
// network, and outside the router's own LAN (devicesetup::RouterLans); a bridged channel's PC
// address, mask and gateway by the same rule for a computer. A number that makes no address (one
// left empty, one out of its range) is refused first, named as it is.
//
// Reached again past the end of the address loop (BACK after a stop of the set-up that followed
// it), the page shows the last channel the loop asked for (addressloop::ShownChannel).

#include <array>

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;

class TStepIPaddress : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  enum Field { Address, Mask, Gateway, Dns1, Dns2, FieldCount };
  // Which fields a channel shows (by MODE, the static flags and ENCAPSULATION).
  static std::array<bool, FieldCount> FieldsShown(const class TPVC& channel);

  int NextTop = 60, NextLeft = 27, DnsTop = 60;
  std::array<CEditIPAddr*, FieldCount> Edits{};
  std::array<QLabel*, FieldCount> Captions{};
  QLabel* ServiceName = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The note on the addresses typed when the set-up would refuse them; empty when it takes them.
  QString Refusal() const;

  bool bridged_ = false;
};
