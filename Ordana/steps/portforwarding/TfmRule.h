#pragma once
// The rule editor: an application (a listed one, or one named by hand with its port range) and
// the computer of the home network it is forwarded to. It lives for the whole run and is lent to
// the rule page while the user adds a rule; the page's own Back and Accept buttons drive it, so
// the form's buttons stay hidden.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "Ordana/steps/portforwarding/THost.h"
#include "Ordana/steps/portforwarding/TService.h"

struct AddedText;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THostList;
class TRulesList;
class TServicesList;

namespace portforwarding {
// What an application's name typed by hand may hold ("%1" its most characters), and the word for
// a name left empty: the editor's note and the rule page's message say the same.
extern const AddedText kServiceNameAllowed;
extern const AddedText kServiceNameEmpty;
// The rule with its number filled in, through text (the built-in text without one).
QString ServiceNameRule(const std::function<QString(const AddedText&)>& text);
}  // namespace portforwarding

class TfmRule : public QWidget {
 public:
  // The last entry of the service list: an application named and ranged by hand.
  static const QString kManualEntry;

  TfmRule();

  // Shows the editor for service (its name and ports in the manual fields): the services no rule
  // uses yet whose names the device can take, with the manual entry after them, and the hosts in
  // list order with this computer marked and chosen.
  void Open(const TService& service, const TServicesList& services, const TRulesList& rules,
            const THostList& hosts);

  // The manual entry is chosen.
  bool ManualChosen() const;
  // The listed service of the chosen entry; null for the manual entry.
  std::shared_ptr<TService> ChosenService() const;
  // The host of the chosen entry; null when the list is empty.
  std::shared_ptr<THost> ChosenHost() const;
  QString ServiceName() const;
  // The ports of the fields; 0 for a field that holds no port number (1 to 65535).
  int FirstPort() const;
  int LastPort() const;
  // The range typed by hand is one the rule writers refuse (portforwarding::PortRangeProblem):
  // a port that is no number from 1 to 65535, or the first above the last. Its note shows beside
  // the fields while the manual entry is chosen.
  bool PortsRefused() const;

  // Runs with whether a host is chosen whenever the host list is filled; set by the page that
  // borrows the form.
  std::function<void(bool hostChosen)> HostChosen;
  // The wizard's own texts in its language; unset, the built-in ones.
  std::function<QString(const AddedText&)> Text;

  // The name typed by hand holds something a device cannot take (an empty field is not refused
  // here: nothing was typed yet).
  bool ServiceNameRefused() const;

  // On change and on close-up of the service list.
  void cbServiceListChange();

  QLabel *laSERVICE, *laSERVICE_NAME, *laPORTS, *laHOST;
  QLabel* laSERVICE_NAME_NOTE;  // red, hidden while the name is one a device takes
  QLabel* laPORTS_NOTE;         // red, hidden while the range is one a device takes
  QComboBox *cbServiceList, *cbHostList;
  QLineEdit* edServiceName;
  // The ports as typed: nothing typed is dropped or changed, a refused range gets its note.
  QLineEdit *sePortMin, *sePortMax;
  QPushButton *sbOK, *sbCancel, *sbRefresh;  // hidden: the page drives the editor

 private:
  void edServiceNameChange();
  void PortsChange();

  std::vector<std::shared_ptr<TService>> services_;  // by entry of the service list
  std::vector<std::shared_ptr<THost>> hosts_;        // by entry of the host list
};
