/*
 * Builds the new device password pair and caps both edits at 15 characters. Every change in the
 * pair goes through Store, which copies both entries into the wizard state, picks the note under
 * the pair and re-evaluates NEXT.
 */
#include "Ordana/steps/router/TStepDevicePass.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/DevicePassword.h"

namespace {
constexpr int kLongestPassword = 15;
}

void TStepDevicePass::Build(QWidget* inner) {
  Password =
      new PasswordPair(*this, inner,
                       {"edDEVICE_PASS_NEW1", "laDEVICE_PASS_NEW1", "edDEVICE_PASS_NEW2",
                        "laDEVICE_PASS_NEW2", "laDEVICE_PASS_MATCH"},
                       {.top = 35, .left = 27, .width = 200, .confirmTop = 85, .confirmLeft = 27});
  edNew1 = Password->Edit;
  edNew2 = Password->Confirmation;
  laMatch = Password->MatchLabel;  // says while typing whether the two entries agree
  cbShow = Password->AddShowBox(115, 27);
  laBadChar = CreateControlCharacterNote(*this, inner, 140, 27);
  for (QLineEdit* edit : {edNew1, edNew2}) edit->setMaxLength(kLongestPassword);
  Password->Changed = [this] { Store(); };
  // Store runs once right away, so the state, the note and NEXT match the edits' starting text
  // before any typing.
  Store();
  edNew1->setFocus();
}

void TStepDevicePass::Store() {
  TSetup& state = *Services().setup;
  state.NewDevicePassword = edNew1->text().toStdString();
  state.NewDevicePasswordRepeat = edNew2->text().toStdString();
  // The set-up step refuses such a password; the note says why before it is tried.
  QString note;
  // A control character takes precedence over the Latin-only check, so only one note shows at a
  // time. When neither applies, the note is empty and its label is hidden.
  if (Password->HoldsControlCharacter())
    note = Services().addedText(addedtexts::kModemPasswordBadChar);
  else if (!devicepassword::LatinLettersAndDigits(state.NewDevicePassword) ||
           !devicepassword::LatinLettersAndDigits(state.NewDevicePasswordRepeat))
    note = Services().addedText(addedtexts::kDevicePasswordLatinOnly);
  laBadChar->setText(note);
  laBadChar->setVisible(!note.isEmpty());
  UpdateNextButton();
}

void TStepDevicePass::UpdateNextButton() {
  const TSetup& state = *Services().setup;
  // Without a main view there is no NEXT button to update.
  if (IMainView* view = Services().view)
    view->SetNextButtonsEnabled(
        devicepassword::Acceptable(state.NewDevicePassword, state.NewDevicePasswordRepeat));
}
