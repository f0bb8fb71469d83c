#pragma once
// The connection pages of the HQL line, for a WAN account the provider database does not give:
// 802.1X, PPTP (with the authentication and MPPE lists on the SALVANTO family), PPPoE (with the
// service name and the no-WAN-address option) and L2TP. Each sets the connection type as it is
// built, shows the stored values and stores the typed ones whenever it is left, Back included;
// the PPTP, PPPoE and L2TP pages switch off the 802.1X that leaving the 802.1X page turned on.
//
// They share the password block: the password, its confirmation and the box cbPASSWORD (enter the
// password twice). The box is ticked when a page opens, so the password shows masked; the stored
// password fills both edits, so it passes as it is. While the box is ticked NEXT waits until the
// two agree; cleared, the password shows in clear and NEXT only needs it not empty. A value the
// set-up would refuse holds NEXT back with a red note that says which character: a blank or a
// control character in a login or password (the line takes each as one word), a server that is
// no address or plain host name, a control character in the service name. Server and login are
// stored without the blanks at either end.

#include "Ordana/steps/shared/AccountPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TSetup;

// The HQL line's account page: the password block with the modem's confirmation names, the
// refusal under it, the password checked after the other rows.
class HqlAccountPage : public AccountPage {
 public:
  HqlAccountPage(StepServices& services, int32_t stepId);

 protected:
  static constexpr int kLeft = 27;
  // The rows from the top of the inner panel; each input's caption is 20 px above it.
  static constexpr int kFirstRow = 56, kPasswordRow = 100;

  // The kind of the page being built is the one chosen. The 802.1X page keeps its account on any
  // button, Back included, so a kind chosen after it switches 802.1X off again; the account stays
  // for the 802.1X page should the user come back to it.
  static void ChooseKindWithout8021x(TSetup& state, int wanType);
};
