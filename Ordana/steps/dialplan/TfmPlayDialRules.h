#pragma once
// The dial-rule player's form: the number's edit, a telephone keypad, which lines are up, and
// three result lines. It lives for the whole run and is lent to the player page each time the
// page is built; the player (DialRulePlayer) decides, the form shows. Its three waits are
// single-shot timers, stopped as soon as the form goes back from the page.

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "Ordana/steps/dialplan/DialRulePlayer.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class TVOGSIP;

class TfmPlayDialRules : public QWidget {
 public:
  TfmPlayDialRules();
  ~TfmPlayDialRules() override;

  // A new showing over plan's rules: messages emptied, the number emptied and focused.
  void FormShow(TVOGSIP& plan);
  // Where the player logs the rules it leaves out; set by the page that borrows the form.
  std::function<void(const std::string&)> Log;

  DialRulePlayer& Player() { return player_; }

  QLabel* laNUMBER;
  QLineEdit* edNUMBER;
  // sb1 to sb9, sb0, sbZ ("*") and sbR ("#"), as on a telephone.
  std::array<QAbstractButton*, 12> keypad{};
  QRadioButton* rbIT;
  QRadioButton* rbT;
  QRadioButton* rbI;
  QLabel* laMes1;
  QLabel* laMes2;
  QLabel* laMes3;
  QTimer ti3;  // the number may still grow
  QTimer ti7;  // an open-ended rule matched
  QTimer tiE;  // a verdict stays on screen

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  class SingleShot;

  void ShowMessages(const PlayerMessages& messages);
  void SetLocked(bool locked);
  void LinesChanged();

  std::unique_ptr<SingleShot> ending_, more_, locked_;
  DialRulePlayer player_;
};
