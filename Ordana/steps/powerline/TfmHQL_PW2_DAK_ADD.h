#pragma once
// The key page's form: four edits of four letters for one adapter's device access key (DAK), the
// focus passed on at four letters, and a note that turns red for a character no key holds (the
// text stays as typed; a key is Latin letters only) or a key registered already. It lives for the
// whole run and is lent to the page each time the page is built.

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AddedText;
class QLabel;
class QLineEdit;

class TfmHQL_PW2_DAK_ADD : public QWidget {
 public:
  TfmHQL_PW2_DAK_ADD();

  // Set by the page that borrows the form.
  struct Hooks {
    std::function<void(bool enabled)> enableNext;
    std::function<QString(const AddedText&)> text;
    // The keys registered so far.
    std::function<std::vector<std::string>()> registered;
    // The program folder, ending with "/": the picture lies there.
    QString programDir;
  };
  Hooks hooks;

  // Empties the edits, or puts a refused key of 19 characters back into them.
  void FormShow(const std::string& pendingDak);
  // The four edits joined with "-", as the line sends it and the list keeps it (upper case).
  std::string JoinedKey() const;
  bool IsRegistered(const std::string& key) const;
  // Rule B on the four edits as they are: NEXT and the note follow it.
  void CheckKey();
  // The first character typed that no key holds (one that is no Latin letter); none when all are
  // letters.
  std::optional<QChar> ForeignCharacter() const;

  QLabel* Image1;
  QLabel* laDAK;
  std::array<QLineEdit*, 4> edDAK{};
  QLabel* TntLabel5;

 private:
  // Keeps the caret at the end of what was typed, then CheckKey.
  void edDAK1Change(QLineEdit* edit);
  QString Text(const AddedText& text) const;
};
