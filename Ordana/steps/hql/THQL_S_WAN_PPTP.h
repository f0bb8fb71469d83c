#pragma once

#include "Ordana/steps/hql/HqlAccountPage.h"

// PPTP: the server, the user and the password block; on the SALVANTO family also the
// authentication and the MPPE lists. Records the kind 2 without 802.1X.
class THQL_S_WAN_PPTP : public HqlAccountPage {
 public:
  using HqlAccountPage::HqlAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  // The authentication list's item of a stored authentication (0 PAP .. 3 MS-CHAPv2, 4 automatic)
  // and back; the automatic one heads the list, a code the list lacks shows it.
  static int AuthItem(int authType);
  static int AuthType(int item);

  QComboBox* cbAuth = nullptr;  // the SALVANTO family only
  QComboBox* cbMppe = nullptr;
  QLabel* laMppe = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The lists' row, and the MPPE list's place right of the authentication list.
  static constexpr int kListRow = 206, kRight = 250, kWide = 200;

  // MPPE is offered with the automatic authentication and the two MS-CHAP ones.
  void UpdateMppeVisibility();
};
