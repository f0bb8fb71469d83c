#pragma once
// The powerline mode form of the third generation: a secured network with the user's own
// network password (NMK), an open network with the HomePlug AV default password, or the network
// switched off. It lives for the whole run and is lent to the mode page each time the page is
// built. The password edit follows the third generation's rule as it is typed; the page's NEXT
// follows the form.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

class TfmHQL_PW3_SELECT_MODE : public QWidget {
 public:
  TfmHQL_PW3_SELECT_MODE();

  // The HomePlug AV default password: named in the open network's text, refused as a password.
  void SetDefaultNmk(const QString& nmk);
  // Whether the edit holds a password the rule takes.
  bool NmkAccepted() const;
  // Runs with whether NEXT may be pressed; set by the page that borrows the form.
  std::function<void(bool enabled)> EnableNext;

  // The click of each radio button: the edit is open exactly in the secured mode; in the other
  // two NEXT is enabled whatever the hidden edit holds.
  void rbSECUREDClick();
  // The change of the edit: cleaned, the caret at its end, red while the rule refuses it.
  void edNMKChange();

  QRadioButton* rbSECURED;
  QRadioButton* rbOPEND;
  QRadioButton* rbOFF;
  QLineEdit* edNMK;
  QLabel* laSECURED;
  QLabel* laOPEND;
  QLabel* laOFF;

 private:
  void Colour(const QColor& colour);
  // Places the controls by the room their texts need.
  void Layout();

  QString defaultNmk_;
  bool cleaning_ = false;
};
