#include "Ordana/steps/sipadapter/SipAccountPage.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"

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
  ShowNote(Services().addedText(text));
  CreateWideNotePanel(inner, 10, 223, 453, 32, kRed);
  HideWideNote();
  notesMade_ = true;
}

void SipAccountPage::UpdateNextButton() {
  AccountPage::UpdateNextButton();
  if (!notesMade_) return;
  if (const QString refusal = Refusal(); !refusal.isEmpty())
    ShowWideNote(refusal);
  else
    ShowOwnWarning();
}
