#pragma once
// What the two SIP account pages share, over the account page: the operator chosen on the
// operator page, the login edit, the password block (the password, its confirmation and the
// "twice" box, checked at first so that both edits are masked and NEXT waits until they agree)
// and one NEXT rule, the password block's AND the page's own rules (OwnRuleHolds), so that
// no edit's change can enable NEXT past the other. Every change of the password writes it to the
// wizard state. The captions are the project's own texts, which some operators retitle. The
// values go to the SIP account lines of the adapter and the gateway as the operator gave them,
// blanks and all, but those set-ups refuse a control character in any of them (it would end the
// line): the page holds NEXT back by the same rule, and the wide note names the field, where
// the page's own warnings show otherwise. The login is the user part of a SIP address, which
// carries no character outside ASCII (sipaccount::SipLoginProblem, the set-ups' rule): NEXT waits,
// and the wide note names the character and asks to check the keyboard layout.

#include <QString>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/steps/shared/AccountPage.h"

struct AddedText;

class SipAccountPage : public AccountPage {
 public:
  SipAccountPage(StepServices& services, int32_t stepId);

  // The operator the page was built for (providersip.xml's record of the wizard state's choice).
  const TProviderSIP& Operator() const { return operator_; }

  QLineEdit* edLogin = nullptr;
  QLabel* laLogin = nullptr;
  QLabel* laPassword = nullptr;

  // The base's NEXT rule; then the wide note: the refused value, else the page's own warning,
  // else the note.
  void UpdateNextButton() override;
  // The note on a login the SIP address cannot carry; empty when it can.
  QString LoginRefusal() const;

 protected:
  // Looks the chosen operator up; the page's rules then follow its name. Also clears the
  // nailed-up flag, as both pages do when built.
  void TakeOperator();
  // The login edit at top (width wide) with its caption, showing the wizard state's login.
  void AddLogin(QWidget* inner, const char* name, const AddedText& caption, int top, int width,
                const QString& shown);
  // The password block at top, both edits holding the wizard state's password.
  void AddPasswordBlock(QWidget* inner, const AddedText& caption, int top);
  // The note panel with text, and the wide note for the page's warnings: in the note's place and
  // the room below it (a refusal takes up to four lines), shown instead of the note.
  void AddNotes(QWidget* inner, const AddedText& text);
  // The page's own warning while no value is refused; empty: none.
  virtual QString OwnWarning() const { return {}; }
  // The login rule and the page's own (PageRuleHolds) beside the refused values.
  bool OwnRuleHolds() const final;
  // A rule of the page's own (the operator's number rule, say): NEXT waits for it too.
  virtual bool PageRuleHolds() const { return true; }
  static void SetCaptionText(QLabel* caption, const QString& text);

 private:
  TProviderSIP operator_;
  bool notesMade_ = false;  // the wide note is the page's
  QString note_;            // the note panel's text
};
