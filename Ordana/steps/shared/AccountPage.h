#pragma once
// One account page built from field rows: the pages of a WAN account (802.1X, PPTP, PPPoE, L2TP)
// of the HQL line and of the Wi-Fi uplink, and the SIP adapter's account pages. A page lays out its
// rows (an edit with its caption 20 px above it and the rule its value passes) and the password
// block: the password, its confirmation and the "twice" box cbTwice ("cbPASSWORD"). While the box
// is ticked the password shows masked and NEXT waits until the two agree; cleared, the password
// shows in clear and NEXT only needs it not empty. A value the set-up would refuse holds NEXT back
// with a red note that says which character: a blank or a control character in a login or password
// (the line takes each as one word), a server that is no address or plain host name, a control
// character in the last word of a line (a service name). The rows are checked in the order they
// were laid out. While a connection that logs in lacks its login or password, NEXT waits from the
// moment the page opens and the same note names the field that is missing.
//
// The WAN account pages of the two families share their rows too: the user, a VPN account's server
// with the user right of it, the PPPoE service name with the box that lets it go, and the
// authentication list; each row has the same names in both, and stores its value the same way.
//
// What differs between the families is their look (Look): the names of the password block,
// whether a stored password hides the box, where the refusal shows, the note across the top,
// whether the password's characters are checked at all, what a service name left off shows.

#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct TWLAN_PPPoE;
struct TWLAN_PPTP;

class AccountPage : public TStepPage {
 public:
  struct Look {
    // The password block's object names and caption keys.
    PasswordPair::Names password;
    // The object name of the note across the top; grows: it takes the lines its text needs
    // (else one 30 px box).
    const char* noteName = "";
    bool noteGrows = false;
    // The note's top inside the panel: a growing note starts its text clear of the edge.
    int noteTop = 4;
    // A stored password fills both edits and hides the twice box (else the box stays).
    bool storedHidesTwice = false;
    // The refusal shows in the page's note panel below the inputs (else in a red label under
    // the password block).
    bool refusalInNotePanel = false;
    // The password is checked after every row, the confirmation too while it is asked (else in
    // its place among the rows, the password alone).
    bool passwordLast = false;
    // The password is held to the login rule (no blank, no control character); else only a
    // control character is refused (a SIP account's password goes as the operator gave it,
    // blanks and all, but no console line takes a control character).
    bool passwordChecked = true;
    // A service name whose box is cleared is hidden (else it shows disabled).
    bool serviceNameOffHides = false;
  };
  // What a row's value must be: a word (one word, stored without the blanks at either end), the
  // login of a connection that logs in (a word, and given with the password: while either is
  // missing NEXT waits, by the set-ups' rule accountrules::MissingAccountValue, as it waits for an
  // empty password), a server, or the last word of a line, which is checked only while its edit is
  // shown and enabled.
  enum class Rule { Word, Login, Server, LastWord };
  // An edit row: its object name, its caption key, where it goes and its rule.
  struct Row {
    const char* name;
    const char* caption;
    int top;
    int left;
    Rule rule = Rule::Word;
  };

  AccountPage(StepServices& services, int32_t stepId, const Look& look);
  bool HasApply() const override { return true; }
  // The match check: writes the note and enables the NEXT buttons by the password block and the
  // values typed.
  void UpdateNextButton() override;
  // The note on the first refused value; empty when every value passes.
  QString Refusal() const;

  PasswordPair* Password = nullptr;
  QCheckBox* cbTwice = nullptr;  // "cbPASSWORD"
  QLabel* laNote = nullptr;      // the note across the top; nullptr on pages without
  QLabel* laBadChar = nullptr;   // the refusal, where the look shows it under the password
  // The WAN account rows, on the pages that lay them out.
  QLineEdit* edUser = nullptr;
  QLineEdit* edServer = nullptr;
  QCheckBox* cbServiceName = nullptr;
  QLineEdit* edServiceName = nullptr;

 protected:
  // The page's own rule beside the refused values (a SIP number the operator's rule takes):
  // NEXT waits for it too, with no note of the base's.
  virtual bool OwnRuleHolds() const { return true; }
  // The note across the top of the page: the language text of key.
  void AddNote(QWidget* inner, const char* key);
  // The row's edit, 200 px wide, holding text; its changes run the match check.
  QLineEdit* AddRow(QWidget* inner, const Row& row, const std::string& text);
  // The password block with its edits at top, captioned caption (the look's caption when empty):
  // a stored password fills both edits.
  void AddPasswordBlock(QWidget* inner, int top, const std::string& stored,
                        const QString& caption = QString());
  // The WAN user's row at top/left, showing login.
  void AddUserRow(QWidget* inner, int top, int left, const std::string& login);
  // A VPN account's rows showing account: the server at top, the user right of it and the
  // password block at passwordTop.
  void AddVpnRows(QWidget* inner, int top, int passwordTop, const TWLAN_PPTP& account);
  // The server, the user and the password typed, into account.
  void KeepVpnRows(TWLAN_PPTP& account) const;
  // The PPPoE service name at top with the box that lets it go, showing account's; while the box
  // is cleared the name is hidden or disabled as the look says, and goes nowhere.
  void AddServiceNameRow(QWidget* inner, int top, const TWLAN_PPPoE& account);
  // The user, the password and the service name with its box, into account.
  void KeepPppoeRows(TWLAN_PPPoE& account) const;
  // The authentication list at top, left, with the language texts of keys as items, the first
  // chosen.
  QComboBox* AddAuthList(QWidget* inner, int top, std::initializer_list<const char*> keys);
  // A further edit laid out by the page whose refused values hold NEXT back; caption names it
  // in the note.
  void Watch(QLineEdit* edit, const QString& caption, Rule rule);
  // The same for an edit with a caption of the page's own (some operators retitle it): its
  // current text names the edit in the note. Only the control-character rule (Rule::LastWord).
  void WatchForControl(QLineEdit* edit, const QLabel& caption);
  // The password block's caption of the page's own, which names the password in the note.
  void NamePasswordBy(const QLabel& caption) { passwordLabel_ = &caption; }
  // The page's note panel for the refusals, below the inputs (the look's refusalInNotePanel).
  void AddRefusalNote(QWidget* inner, int top);
  // The note shown in the panel while no value is refused (none unless the page has one).
  virtual void ShowOwnNote();
  std::string TextOf(const QLineEdit* edit) const;
  // The same with the blanks and line ends at either end dropped (server, login).
  std::string TrimmedTextOf(const QLineEdit* edit) const;
  std::string PasswordText() const;

 private:
  struct Check {
    const QLineEdit* edit;  // nullptr: the password block
    QString caption;
    Rule rule;
    const QLabel* label = nullptr;  // a caption of the page's own, which names the edit instead
  };
  QString PasswordRefusal() const;
  // Whether the account of a connection that logs in has its login and password (pages without
  // a login row have none to give).
  bool AccountGiven() const;
  // The note naming the first of them that is missing; empty when both are given.
  QString MissingNote() const;

  const Look& look_;
  std::vector<Check> checks_;
  QString passwordCaption_;
  const QLabel* passwordLabel_ = nullptr;
  const QLineEdit* login_ = nullptr;  // the row of Rule::Login, where the page has one
  bool noteReady_ = false;            // the page's note panel is made
};
