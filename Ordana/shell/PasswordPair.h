#pragma once
// A password typed with its confirmation, as the password pages show it: the edit, the
// confirmation edit, a label that says whether the two match, and a "show" box. Both edits are
// masked until the user ticks the box. Enter and Escape in either edit press the page's
// navigation buttons. The pair belongs to the panel it is built on and goes with it.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TStepPage;

class PasswordPair : public QObject {
 public:
  // Object names of the controls; the caption keys are the language texts above the edits, an
  // empty one makes no caption.
  struct Names {
    QString edit, editCaption;
    QString confirm, confirmCaption;
    QString match;
  };
  // Where the controls go on the panel: the edit at top/left, the confirmation at confirmTop/
  // confirmLeft (both width wide), the match label right of the confirmation.
  struct Place {
    int top = 0, left = 27, width = 120;
    int confirmTop = 0, confirmLeft = 162;
  };
  // Whether the two edits hold the same text.
  enum class Agreement { BothEmpty, Same, Different };

  PasswordPair(TStepPage& page, QWidget* panel, const Names& names, const Place& place);

  // The "show" box ("cbSHOW_PASSWORD"), unchecked, at top/left, width wide.
  QCheckBox* AddShowBox(int top, int left, int width = 250);
  // The "twice" box (checkKey, "cbPASSWORD" on the account pages), checked, at top/left, width
  // wide: while it is checked the confirmation is asked and both edits are masked; cleared, the
  // confirmation, its caption and the match label go and the password shows in clear.
  QCheckBox* AddTwiceBox(const QString& checkKey, int top, int left, int width);
  // Shows or hides the confirmation, its caption and the match label (shown at first).
  void SetConfirmationShown(bool shown);
  bool ConfirmationShown() const { return confirmationShown_; }

  Agreement Compare() const;
  // Writes the match label from the two edits: empty when both are or the confirmation is
  // hidden, else "OK" or the mismatch in red.
  void UpdateMatchLabel();
  // Whether the page may go on with the password: both edits agree while the confirmation is
  // asked, else the password is not empty (an empty password never passes).
  bool Acceptable() const;
  // Whether either edit holds a control character (the confirmation only while it is shown).
  bool HoldsControlCharacter() const;

  // Runs after each change of either edit, once the match label is written.
  std::function<void()> Changed;

  QLineEdit* Edit = nullptr;
  QLineEdit* Confirmation = nullptr;
  QLabel* EditCaption = nullptr;
  QLabel* ConfirmationCaption = nullptr;
  QLabel* MatchLabel = nullptr;
  QCheckBox* ShowBox = nullptr;
  QCheckBox* TwiceBox = nullptr;

 private:
  void ApplyMask();
  void Notify();

  TStepPage& page_;
  QWidget* panel_;
  bool confirmationShown_ = true;
};

// Enter presses the first navigation button of the page whose transition reads NEXT or OK (in
// upper case), Escape the first that reads CANCEL.
void InstallNavigationKeys(TStepPage& page, QLineEdit* edit);

// A red note across the page, hidden at first, for a password edit that holds a control
// character (a pasted line end would type console lines of its own); the text is the language
// text "ModemPasswordBadChar" when the file has one, else the program's own.
QLabel* CreateControlCharacterNote(TStepPage& page, QWidget* parent, int top, int left);
// Whether any of the edits holds a control character.
bool HoldsControlCharacter(const std::vector<const QLineEdit*>& edits);
