#pragma once
// The powerline mode form of the third generation: a secured network with the user's own
// network password (NMK), an open network with the HomePlug AV default password, or the network
// switched off. It lives for the whole run and is lent to the mode page each time the page is
// built. The password edit follows the third generation's rule as it is typed; the page's NEXT
// follows the form.

#include <QString>
#include <QWidget>

#include <functional>

struct AddedText;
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
  // The wizard's own texts in its language; unset, the built-in ones.
  std::function<QString(const AddedText&)> Text;

  // The click of each radio button: the edit is open exactly in the secured mode; in the other
  // two NEXT is enabled whatever the hidden edit holds.
  void rbSECUREDClick();
  // The change of the edit: the text stays as typed; while the rule refuses it, it is red and a
  // red note below says what a key may hold (nothing is noted before anything is typed).
  void edNMKChange();

  QRadioButton* rbSECURED;
  QRadioButton* rbOPEND;
  QRadioButton* rbOFF;
  QLineEdit* edNMK;
  QLabel* laSECURED;
  QLabel* laOPEND;
  QLabel* laOFF;
  QLabel* laNMK_NOTE;  // red, hidden while the key is one the rule takes

 private:
  void Colour(const QColor& colour);
  // Shows the text in the red note below the secured mode's text, or hides the note when empty.
  void Note(const QString& text);
  // Places the controls by the room their texts need.
  void Layout();

  QString defaultNmk_;
};
