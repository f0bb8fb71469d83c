/*
 * Builds and checks the rows of an account page. Each Add* call lays out an edit and registers it
 * through Watch in checks_, in layout order, with its text changes wired to UpdateNextButton.
 * UpdateNextButton asks Refusal for the first failing check, falls back to MissingNote, shows the
 * note in laBadChar or the red note panel, and sets NEXT. The Keep* methods copy the typed values
 * back into the account structs. Nothing is checked until AddPasswordBlock has made Password.
 */
#include "Ordana/steps/shared/AccountPage.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <optional>
#include <string>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/AccountRules.h"

namespace {

const QColor kRed(255, 0, 0);
// kLeft and kRight are the two column x positions; kWide is the edit width.
constexpr int kLeft = 27, kRight = 250, kWide = 200;

// The field a caption of the page's own names: its text without the colon it may end with.
QString FieldOf(const QLabel& caption) {
  // For example "Password:" gives "Password".
  QString name = caption.text().trimmed();
  while (name.endsWith(':')) name.chop(1);
  return name.trimmed();
}

}  // namespace

AccountPage::AccountPage(StepServices& services, int32_t stepId, const Look& look)
    : TStepPage(services, stepId), look_(look) {}

void AccountPage::UpdateNextButton() {
  // Pages without a password block leave NEXT and the notes untouched.
  if (!Password) return;
  Password->UpdateMatchLabel();
  const QString refusal = Refusal();
  // A value the set-up cannot go without is named too, from the moment the page opens.
  const QString note = refusal.isEmpty() ? MissingNote() : refusal;
  // laBadChar exists only when the look keeps the refusal out of the note panel.
  if (laBadChar) {
    laBadChar->setText(note);
    laBadChar->setVisible(!note.isEmpty());
  }
  // noteReady_ is set by AddRefusalNote; before that there is no panel to write into.
  if (noteReady_) {
    if (note.isEmpty())
      ShowOwnNote();
    else
      ShowNoteColored(note, kRed);
  }
  // NEXT needs no refusal, an acceptable password block, a given account and the page's own rule;
  // without a view nothing changes.
  if (IMainView* view = Services().view)
    view->SetNextButtonsEnabled(refusal.isEmpty() && Password->Acceptable() && AccountGiven() &&
                                OwnRuleHolds());
}

QString AccountPage::Refusal() const {
  const StepServices& services = Services();
  // checks_ holds Watch order, so the first row laid out that fails names the note.
  for (const Check& check : checks_) {
    QString note;
    // The password entry has a null edit; with passwordLast it is skipped here and checked after
    // the loop instead.
    if (!check.edit) {
      if (!look_.passwordLast) note = PasswordRefusal();
    } else {
      const QString text = check.edit->text();
      switch (check.rule) {
        case Rule::Word:
        case Rule::Login:
          // Word and Login are checked trimmed: " user " passes, "us er" is refused at its blank.
          note = accountrules::WordNote(services, check.caption,
                                        QString::fromStdString(TrimmedTextOf(check.edit)));
          break;
        case Rule::Server:
          // The raw text goes in; ServerNote trims it itself.
          note = accountrules::ServerNote(services, check.caption, text);
          break;
        case Rule::LastWord:
          // An edit hidden or disabled with its box (the service name) goes nowhere.
          if (check.edit->isHidden() || check.edit->testAttribute(Qt::WA_ForceDisabled)) break;
          // A page's own caption label names the field by its current text, else the caption key
          // does.
          note = check.label ? accountrules::ControlNoteOf(services, FieldOf(*check.label), text)
                             : accountrules::ControlNote(services, check.caption, text);
          break;
      }
    }
    if (!note.isEmpty()) return note;
  }
  // With passwordLast the password, and its confirmation, come after every row.
  return look_.passwordLast ? PasswordRefusal() : QString();
}

QString AccountPage::MissingNote() const {
  // A page without a login row or password block has nothing to call missing.
  if (!login_ || !Password) return {};
  const std::optional<std::string> missing =
      accountrules::MissingAccountValue(TrimmedTextOf(login_), PasswordText());
  if (!missing) return {};
  // The login comes first, named by the caption its Login row was watched with.
  if (*missing == "login") {
    for (const Check& check : checks_)
      if (check.edit == login_) return accountrules::MissingNote(Services(), check.caption);
  }
  // The page's own password label wins over the block's caption key.
  if (passwordLabel_) return accountrules::MissingNoteOf(Services(), FieldOf(*passwordLabel_));
  return accountrules::MissingNote(Services(), passwordCaption_);
}

bool AccountPage::AccountGiven() const {
  // Pages without a login row count as given, so they never hold NEXT back here.
  if (!login_ || !Password) return true;
  return !accountrules::MissingAccountValue(TrimmedTextOf(login_), PasswordText());
}

QString AccountPage::PasswordRefusal() const {
  if (!Password) return {};
  // With passwordChecked off only control characters are refused; blanks pass.
  if (!look_.passwordChecked) {
    const QString text = Password->Edit->text();
    return passwordLabel_ ? accountrules::ControlNoteOf(Services(), FieldOf(*passwordLabel_), text)
                          : accountrules::ControlNote(Services(), passwordCaption_, text);
  }
  QString note = accountrules::WordNote(Services(), passwordCaption_, Password->Edit->text());
  // The confirmation is checked only while shown, with passwordLast, and once the password itself
  // passes.
  if (look_.passwordLast && note.isEmpty() && Password->ConfirmationShown())
    note = accountrules::ControlNote(Services(), look_.password.confirmCaption,
                                     Password->Confirmation->text());
  return note;
}

void AccountPage::AddNote(QWidget* inner, const char* key) {
  laNote = new QLabel(inner);
  laNote->setObjectName(look_.noteName);
  // Plain text keeps the language text from being read as rich text.
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  StyleWizardFont(laNote);
  laNote->setText(Services().languageText(key));
  // Above the first caption; a growing note takes the lines its text needs.
  const int width = inner->width() - 20;
  // A growing note is as tall as its text needs at this width, at least 20 px; otherwise a fixed
  // 30 px.
  laNote->setGeometry(10, look_.noteTop, width,
                      look_.noteGrows ? std::max(20, laNote->heightForWidth(width)) : 30);
  laNote->show();
}

QLineEdit* AccountPage::AddRow(QWidget* inner, const Row& row, const std::string& text) {
  auto* edit = new QLineEdit;
  edit->setObjectName(row.name);
  PlaceInput(inner, edit, row.caption, row.top, row.left, kWide);
  edit->setText(QString::fromStdString(text));
  // Watch runs after setText, so the initial fill does not yet run the match check.
  Watch(edit, row.caption, row.rule);
  return edit;
}

void AccountPage::AddUserRow(QWidget* inner, int top, int left, const std::string& login) {
  // As a Login row this becomes login_ unless an earlier Login row took that place.
  edUser = AddRow(inner, {"edWAN_WLAN_USER", "laWAN_WLAN_USER", top, left, Rule::Login}, login);
}

void AccountPage::AddVpnRows(QWidget* inner, int top, int passwordTop, const TWLAN_PPTP& account) {
  // The server takes the left column and the user the right one at the same top.
  edServer =
      AddRow(inner, {"edWAN_WLAN_VPN_SERVER", "laWAN_WLAN_VPN_SERVER", top, kLeft, Rule::Server},
             account.Server);
  AddUserRow(inner, top, kRight, account.Login);
  AddPasswordBlock(inner, passwordTop, account.Password);
}

void AccountPage::KeepVpnRows(TWLAN_PPTP& account) const {
  // Server and user are kept trimmed, the password exactly as typed.
  account.Server = TrimmedTextOf(edServer);
  account.Login = TrimmedTextOf(edUser);
  account.Password = PasswordText();
}

void AccountPage::AddServiceNameRow(QWidget* inner, int top, const TWLAN_PPPoE& account) {
  edServiceName = new QLineEdit;
  edServiceName->setObjectName("edWAN_WLAN_SERVICE_NAME");
  cbServiceName =
      PlaceInputWithCheckBox(inner, edServiceName, "cbWAN_WLAN_SERVICE_NAME", top, kLeft, kWide);
  edServiceName->setText(QString::fromStdString(account.ServiceName));
  // The check box's name serves as the caption key; LastWord skips the edit while it is hidden or
  // disabled.
  Watch(edServiceName, "cbWAN_WLAN_SERVICE_NAME", Rule::LastWord);
  // setVisible(false) makes isHidden true and setEnabled(false) sets WA_ForceDisabled, the two
  // states Refusal skips.
  const auto let = [this](bool on) {
    if (look_.serviceNameOffHides)
      edServiceName->setVisible(on);
    else
      edServiceName->setEnabled(on);
  };
  // The stored state is applied before the connection exists, so let runs once here explicitly.
  cbServiceName->setChecked(account.UseServiceName);
  let(account.UseServiceName);
  QObject::connect(cbServiceName, &QCheckBox::toggled, edServiceName, [this, let](bool on) {
    let(on);
    // Toggling may show or skip the service name's refusal, so the check runs again.
    UpdateNextButton();
  });
}

void AccountPage::KeepPppoeRows(TWLAN_PPPoE& account) const {
  account.Login = TrimmedTextOf(edUser);
  account.Password = PasswordText();
  // The service name is kept untrimmed and even while its box is cleared.
  account.UseServiceName = cbServiceName->isChecked();
  account.ServiceName = TextOf(edServiceName);
}

QComboBox* AccountPage::AddAuthList(QWidget* inner, int top,
                                    std::initializer_list<const char*> keys) {
  auto* list = new QComboBox;
  list->setObjectName("cbWAN_WLAN_AUTH");
  // Items keep the order of keys; index 0 is chosen below.
  for (const char* key : keys) list->addItem(Services().languageText(key));
  PlaceInput(inner, list, "laWAN_WLAN_AUTH", top, kLeft, kWide);
  list->setCurrentIndex(0);
  return list;
}

void AccountPage::Watch(QLineEdit* edit, const QString& caption, Rule rule) {
  checks_.push_back({edit, caption, rule});
  // Only the first Login row becomes login_.
  if (rule == Rule::Login && !login_) login_ = edit;
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { UpdateNextButton(); });
}

void AccountPage::WatchForControl(QLineEdit* edit, const QLabel& caption) {
  Watch(edit, QString(), Rule::LastWord);
  // back() is the check Watch just added; its label overrides the empty caption in Refusal.
  checks_.back().label = &caption;
}

void AccountPage::AddPasswordBlock(QWidget* inner, int top, const std::string& stored,
                                   const QString& caption) {
  // A copy, so a page caption never changes the look shared by other pages.
  PasswordPair::Names names = look_.password;
  if (!caption.isEmpty()) names.editCaption = caption;
  passwordCaption_ = names.editCaption;
  Password = new PasswordPair(
      *this, inner, names,
      {.top = top, .left = kLeft, .width = 120, .confirmTop = top, .confirmLeft = 162});
  cbTwice = Password->AddTwiceBox("cbPASSWORD", top + 26, kLeft, 350);
  // An empty stored password leaves both edits empty and the box shown.
  if (!stored.empty()) {
    if (look_.storedHidesTwice) cbTwice->hide();
    Password->Edit->setText(QString::fromStdString(stored));
    Password->Confirmation->setText(QString::fromStdString(stored));
  }
  if (!look_.refusalInNotePanel)
    laBadChar = CreateControlCharacterNote(*this, inner, top + 48, kLeft);
  // The password's place among the checks is where its block was laid out.
  checks_.push_back({nullptr, passwordCaption_, Rule::Word});
  Password->Changed = [this] { UpdateNextButton(); };
}

void AccountPage::AddRefusalNote(QWidget* inner, int top) {
  // Down to the panel's foot but for a margin: a refusal takes two lines.
  constexpr int kFootRoom = 4;
  // For example, with an inner height of 300 and top 200 the panel is 96 px tall.
  CreateNotePanel(inner, 10, top, 453, inner->height() - top - kFootRoom, kRed);
  // The panel stays hidden until UpdateNextButton has a note or an own note to show.
  HideNote();
  noteReady_ = true;
}

// With no note of its own, a page just hides the panel.
void AccountPage::ShowOwnNote() { HideNote(); }

std::string AccountPage::TextOf(const QLineEdit* edit) const { return edit->text().toStdString(); }

std::string AccountPage::TrimmedTextOf(const QLineEdit* edit) const {
  return accountrules::Trimmed(TextOf(edit));
}

// Needs Password made by AddPasswordBlock; it is dereferenced without a check.
std::string AccountPage::PasswordText() const { return TextOf(Password->Edit); }
