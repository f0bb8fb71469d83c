#pragma once
// The MAC form: six two-digit edits for the MAC of the provider's contract. It lives for the
// whole run and is lent to the MAC page each time the page is built. Typing shows letters in upper
// case and keeps what was typed; a full edit passes the focus on; the form reports whether all
// twelve digits are there and make a device's own address (the page's NEXT follows it). A red
// note says what keeps the typed MAC from going on, by the clone step's own rule
// (macclone::OwnMacFaultOf): a character that is no hexadecimal digit, a group (multicast)
// address, whose first octet is odd, or twelve zeros: a device's own address is neither.

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

struct AddedText;

class QLabel;
class QLineEdit;

class TfmMAC : public QWidget {
 public:
  TfmMAC();

  // Empties the six edits and gives the first one the focus.
  void FormShow();
  // The six texts joined with ":".
  QString JoinedMac() const;
  // Twelve digits that make a device's own address (not a group address).
  bool Acceptable() const;
  // Runs with true exactly when the six edits hold an acceptable address; set by the page that
  // borrows the form.
  std::function<void(bool complete)> EnableNext;
  // The form's notes in the wizard's language; set by the page that borrows the form.
  std::function<QString(const AddedText&)> Text;

  QLabel* laMAC;
  QLabel* TntLabel1;
  QLabel* laNote;  // red, hidden while there is nothing to say
  std::array<QLineEdit*, 6> edM{};

 private:
  // OnChange of every edit: upper case, the caret at the end, the note and NEXT.
  void edM1Change(QLineEdit* edit);
  std::string Typed() const;
};
