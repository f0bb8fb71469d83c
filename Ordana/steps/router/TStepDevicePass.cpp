#include "Ordana/steps/router/TStepDevicePass.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/IMainView.h"
#include "Ordana/steps/router/PasswordFields.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kLongestPassword = 15;
}

void TStepDevicePass::Execute() {
  TStepPage::Execute();
  QWidget *outer = nullptr, *inner = nullptr;
  CreatePagePanels(outer, inner);
  edNew1 = new QLineEdit;
  edNew1->setObjectName("edDEVICE_PASS_NEW1");
  PlaceInput(inner, edNew1, laNew1, "laDEVICE_PASS_NEW1", 35, 27, 200);
  edNew2 = new QLineEdit;
  edNew2->setObjectName("edDEVICE_PASS_NEW2");
  PlaceInput(inner, edNew2, laNew2, "laDEVICE_PASS_NEW2", 85, 27, 200);
  cbShow = CreateShowPasswordBox(*this, inner, 115, 27);
  laBadChar = CreateControlCharacterNote(*this, inner, 140, 27);
  for (QLineEdit* edit : {edNew1, edNew2}) {
    edit->setMaxLength(kLongestPassword);
    SetMasked(edit, true);
    InstallNavigationKeys(*this, edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Store(); });
  }
  QObject::connect(cbShow, &QCheckBox::toggled, cbShow, [this](bool shown) {
    SetMasked(edNew1, !shown);
    SetMasked(edNew2, !shown);
  });
  Store();
  edNew1->setFocus();
}

void TStepDevicePass::Store() {
  TSetup& state = *Services().setup;
  state.NewDevicePassword = edNew1->text().toStdString();
  state.NewDevicePasswordRepeat = edNew2->text().toStdString();
  // The set-up step refuses such a password too; the note says why before it is tried. NEXT is
  // given back only by the change that removed the character.
  const bool refused = HoldsControlCharacter({edNew1, edNew2});
  laBadChar->setVisible(refused);
  if (refused != refused_)
    if (IMainView* view = Services().view) view->SetNextButtonsEnabled(!refused);
  refused_ = refused;
}
