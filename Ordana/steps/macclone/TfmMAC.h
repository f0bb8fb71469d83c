#pragma once
// The MAC form: six two-digit edits for the MAC of the provider's contract. It lives for the
// whole run and is lent to the MAC page each time the page is built. Typing keeps hexadecimal
// digits only, in upper case; a full edit passes the focus on; the form reports whether all
// twelve digits are there (the page's NEXT follows it).

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;

class TfmMAC : public QWidget {
 public:
  TfmMAC();

  // Empties the six edits and gives the first one the focus.
  void FormShow();
  // The six texts joined with ":".
  QString JoinedMac() const;
  // Runs with true exactly when the six edits hold twelve digits together; set by the page that
  // borrows the form.
  std::function<void(bool complete)> EnableNext;

  QLabel* laMAC;
  QLabel* TntLabel1;
  std::array<QLineEdit*, 6> edM{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // OnChange of every edit: only hexadecimal digits, upper case, the caret at the end.
  void edM1Change(QLineEdit* edit);
  // OnKeyUp of every edit: a full edit before the last passes the focus on (Tab aside).
  void edM1KeyUp(QLineEdit* edit, int key);
};
