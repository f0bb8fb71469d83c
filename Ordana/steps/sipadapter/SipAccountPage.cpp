#include "Ordana/steps/sipadapter/SipAccountPage.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/shared/SipAccount.h"

namespace {

const QColor kRed(255, 0, 0);
constexpr int kLeft = 27;

// The block's captions are the page's own (AddedText), so the pair names none.
const AccountPage::Look kLook{
    .password = {"edSIP_PASSWORD", QString(), "edSIP_PASSWORD2", "laWAN_WLAN_PASS2",
                 "laWAN_WLAN_PASS_NOTE"},
    .refusalInNotePanel = true,  // no red label under the block: the wide note names the value
    .passwordChecked = false,    // only a control character is refused
};

// A login the SIP address cannot carry: the field and the character.
const AddedText kSipLoginOutsideAscii{
    "SIP_LOGIN_OUTSIDE_ASCII",
    "«%1»: знака «%2» нет в латинском алфавите, адрес SIP его не примет. Проверьте раскладку "
    "клавиатуры.",
    "\"%1\": a SIP address cannot hold \"%2\", which is outside the Latin alphabet. Check the "
    "keyboard layout."};

// A password typed with another keyboard layout: a hint, as on the Internet login page; the
// operator decides whether it takes such a password.
const AddedText kSipPasswordNonLatin{
    "SIP_PASSWORD_NON_LATIN",
    "В пароле есть буквы не латинского алфавита. Проверьте раскладку клавиатуры: пароль SIP "
    "обычно набирается латинскими буквами, и оператор может не принять другой.",
    "The password holds letters outside the Latin alphabet. Check the keyboard layout: a SIP "
    "password is usually typed in Latin letters, and the operator may refuse another."};

}  // namespace

SipAccountPage::SipAccountPage(StepServices& services, int32_t stepId)
    : AccountPage(services, stepId, kLook) {}

void SipAccountPage::TakeOperator() {
  TSetup& state = *Services().setup;
  state.NailedUp = false;
  // The operator page always comes first; should it not have, the list's first operator stands
  // in (the store logs that), and an empty list leaves no operator of its own rules.
  if (const TProviderSIP* chosen = Devices().SipProviders().GetByNumber(state.SipProviderIndex))
    operator_ = *chosen;
}

void SipAccountPage::SetCaptionText(QLabel* caption, const QString& text) {
  caption->setText(text);
  caption->adjustSize();
}

void SipAccountPage::AddLogin(QWidget* inner, const char* name, const AddedText& caption, int top,
                              int width, const QString& shown) {
  edLogin = new QLineEdit;
  edLogin->setObjectName(name);
  PlaceInput(inner, edLogin, QString(), top, kLeft, width);
  laLogin = AddCaption(inner, caption, top, kLeft);
  edLogin->setText(shown);
  WatchForControl(edLogin, *laLogin);
}

void SipAccountPage::AddPasswordBlock(QWidget* inner, const AddedText& caption, int top) {
  AccountPage::AddPasswordBlock(inner, top, Services().setup->SipPassword);
  laPassword = AddCaption(inner, caption, top, kLeft);
  NamePasswordBy(*laPassword);
  Password->Changed = [this] {
    Services().setup->SipPassword = Password->Edit->text().toStdString();
    UpdateNextButton();
  };
}

void SipAccountPage::AddNotes(QWidget* inner, const AddedText& text) {
  CreateNotePanel(inner, 10, 185, 453, 36, kTextColour);
  note_ = Services().addedText(text);
  ShowNote(note_);
  CreateWideNotePanel(inner, 10, 185, 453, 70, kRed);
  HideWideNote();
  notesMade_ = true;
}

QString SipAccountPage::LoginRefusal() const {
  if (!edLogin || !laLogin) return {};
  const QByteArray login = edLogin->text().toUtf8();
  const std::optional<std::size_t> at = sipaccount::NonAsciiAt(login.toStdString());
  if (!at) return {};
  const QString before = QString::fromUtf8(login.left(static_cast<qsizetype>(*at)));
  const QString rest = edLogin->text().mid(before.size());
  const QString character = rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
  QString field = laLogin->text().trimmed();
  while (field.endsWith(':')) field.chop(1);
  return Services().addedText(kSipLoginOutsideAscii).arg(field.trimmed(), character);
}

bool SipAccountPage::OwnRuleHolds() const { return LoginRefusal().isEmpty() && PageRuleHolds(); }

void SipAccountPage::UpdateNextButton() {
  AccountPage::UpdateNextButton();
  if (!notesMade_) return;
  QString warning = Refusal();
  if (warning.isEmpty()) warning = LoginRefusal();
  if (warning.isEmpty()) warning = OwnWarning();
  const bool hint = warning.isEmpty() && Password && Password->Edit &&
                    accountrules::HoldsNonLatinLetter(Password->Edit->text());
  if (hint) warning = Services().addedText(kSipPasswordNonLatin);
  if (warning.isEmpty()) {
    HideWideNote();
    ShowNote(note_);
  } else {
    HideNote();
    ShowWideNote(warning);
    // The note's text wraps inside its white panel, the same margin on either side.
    NotePanels& notes = Host().Notes();
    if (notes.WideNoteLabel) SetTextColour(notes.WideNoteLabel, hint ? kTextColour : kRed);
    if (notes.WideNoteLabel && notes.WideNoteInnerPanel)
      notes.WideNoteLabel->resize(notes.WideNoteInnerPanel->width() - 2 * notes.WideNoteLabel->x(),
                                  notes.WideNoteLabel->height());
  }
}
