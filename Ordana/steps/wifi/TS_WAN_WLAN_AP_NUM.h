#pragma once
// The LAN address of a further device in the network: a grid of ten numbered addresses, .70 to
// .79 of 192.168.1.0/24 for a wireless bridge (WAD) and .80 to .89 for any other Wi-Fi mode, and
// a note on how to pick one. Leaving the page takes the chosen row as the address the device
// moves to (NewDeviceIp).

#include <string>

#include "Ordana/shell/TStepPage.h"

class QTableWidget;

class TS_WAN_WLAN_AP_NUM : public TStepPage {
 public:
  using TStepPage::TStepPage;

  static constexpr int kRows = 10;
  // The address of a row number (1 to 10) in a Wi-Fi mode (3: WAD).
  static std::string Address(int wlanMode, int number);

  QTableWidget* sgAP_LIST = nullptr;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;
};
