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

 protected:
  static constexpr int kLeft = 27;
  // The rows of the pages, from the top of the inner panel; each input's caption is 20 px above it.
  static constexpr int kFirstRow = 52, kPasswordRow = 102;
};
