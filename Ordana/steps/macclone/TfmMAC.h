#pragma once
// The MAC form: six two-digit edits for the MAC of the provider's contract. It lives for the
// whole run and is lent to the MAC page each time the page is built. Typing keeps hexadecimal
// digits only, in upper case; a full edit passes the focus on; the form reports whether all
// twelve digits are there (the page's NEXT follows it). A red note says why a typed character
// was dropped, and why a group (multicast) address, whose first octet is odd, cannot go on: a
// device's own address never is one.

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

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
  // OnChange of every edit: only hexadecimal digits, upper case, the caret at the end.
  void edM1Change(QLineEdit* edit);
  bool GroupAddress() const;

  bool dropped_ = false;  // the change being handled dropped a character
};
