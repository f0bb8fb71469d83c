#pragma once
// The fixed addresses of the current channel: address, mask and gateway in the left column, the
// DNS servers in the right, each shown only when the channel's mode and static flags need it.
// Leaving the page writes the shown fields into the wizard state and into the channel.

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
};
