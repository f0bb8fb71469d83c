#pragma once
// The account pages of the Wi-Fi uplink (PPPoE, PPTP, L2TP, 802.1X): each records its connection
// kind as soon as it is built and stores the account when it is left; the set-up of the uplink
// writes them to the device. They share the password block: the password, its confirmation and
// the "twice" box. While the box is checked both edits are masked and NEXT waits until they
// agree; cleared, the password shows in clear and NEXT only needs it not empty. A password
// already stored for the page is put in both edits and the box is not offered.

#include "Ordana/steps/shared/AccountPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The uplink's account page: its own confirmation names, a stored password hides the twice box,
// the refusals show in the note panel below the inputs.
class UplinkAccountPage : public AccountPage {
 public:
  UplinkAccountPage(StepServices& services, int32_t stepId);
};

// PPPoE: the user, the password block, the service name with the box that enables it, and the
// safe mode. Records the kind 1 (no 802.1X).
class TS_WAN_WLAN_PPPoE : public UplinkAccountPage {
 public:
  using UplinkAccountPage::UplinkAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QCheckBox* cbSafeMode = nullptr;

 protected:
  void Build(QWidget* inner) override;
};

// PPTP and L2TP: the server, the user, the password block, the authentication (five items stored
// by position, 0 to 4) and the MPPE box, which shows for the third item and later. Each change of
// the item clears the box; the stored item is put back without that rule, so the box stays hidden
// until the user changes the item. After a failed check of these values the note says so.
class UplinkVpnPage : public UplinkAccountPage {
 public:
  UplinkVpnPage(StepServices& services, int32_t stepId, uint8_t kind, const char* topNoteKey);
  void Apply(QObject* sender, bool& proceed) override;

  QComboBox* cbAuth = nullptr;
  QCheckBox* cbMppe = nullptr;

 protected:
  void Build(QWidget* inner) override;
  void ShowOwnNote() override;

 private:
  void AuthChanged();

  uint8_t kind_;
  const char* topNoteKey_;
};

class TS_WAN_WLAN_PPTP : public UplinkVpnPage {
 public:
  TS_WAN_WLAN_PPTP(StepServices& services, int32_t stepId)
      : UplinkVpnPage(services, stepId, 2, "WAN_WLAN_PPTP_USER_PASS_NOTE") {}
};

class TS_WAN_WLAN_L2TP : public UplinkVpnPage {
 public:
  TS_WAN_WLAN_L2TP(StepServices& services, int32_t stepId)
      : UplinkVpnPage(services, stepId, 3, nullptr) {}
};

// 802.1X: the user, the password block and the authentication, always from its first item
// (EAP-MD5, stored as 5; the others by position, 1 to 3). The account goes into the VPN account
// of the state, apart from the tariff's 802.1X login. Records the kind 0 with 802.1X.
class TS_WAN_WLAN_8021X : public UplinkAccountPage {
 public:
  using UplinkAccountPage::UplinkAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QComboBox* cbAuth = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
