/*
 * Builds the three-mode form and keeps the password edit's colour, its red note and the NEXT hook
 * in step with the third generation's password rule. A radio turning on calls rbSECUREDClick,
 * which opens or shuts the edit. It then either rechecks the password through edNMKChange or
 * clears the note and enables NEXT. Every change of the note's text or visibility, and every new
 * default password, goes back through Layout, which stacks the buttons and their wrapped texts
 * from the top. The default password set by SetDefaultNmk is both named in the open mode's text
 * and passed to the rule.
 */
#include "Ordana/steps/powerline/TfmHQL_PW3_SELECT_MODE.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/FormText.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/shared/StepForm.h"

namespace {

constexpr int kLeft = 8;
constexpr int kTextLeft = 27;
constexpr int kTextWidth = 436;
constexpr int kTextHeight = 30;
constexpr int kGap = 4;
const QColor kRefused(255, 0, 0);

QRadioButton* Radio(QWidget* form, const char* name, const QString& text) {
  auto* radio = new QRadioButton(text, form);
  radio->setObjectName(name);
  StyleWizardFont(radio);
  // The button is 4 px wider than its own size hint; Layout places the password edit just right of
  // this width.
  radio->resize(radio->sizeHint().width() + 4, 20);
  return radio;
}

QLabel* ModeText(QWidget* form, const char* name, const QString& text) {
  auto* label = new QLabel(text, form);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setGeometry(kTextLeft, 0, kTextWidth, kTextHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(WizardFont(14));
  SetTextColour(label, kTextColour);
  return label;
}

}  // namespace

TfmHQL_PW3_SELECT_MODE::TfmHQL_PW3_SELECT_MODE() {
  ShapeStepForm(*this, "fmHQL_PW3_SELECT_MODE", 472, 247);

  rbSECURED = Radio(this, "rbSECURED", QStringLiteral("Защищённая сеть            Пароль сети:"));
  edNMK = new QLineEdit(this);
  edNMK->setObjectName("edNMK");
  powerlineforms::StyleInput(*edNMK);
  laSECURED = ModeText(this, "laSECURED",
                       QStringLiteral("Рекомендуемый режим. Сеть HomePlug AV будет защищена от "
                                      "несанкционированного доступа вашим персональным ключом. "
                                      "Используйте сгенерированный ключ или введите собственный."));
  laNMK_NOTE = ModeText(this, "laNMK_NOTE", QString());
  SetTextColour(laNMK_NOTE, kRefused);
  laNMK_NOTE->hide();
  rbOPEND = Radio(this, "rbOPEND", QStringLiteral("Открытая сеть"));
  laOPEND = ModeText(this, "laOPEND", QString());
  rbOFF = Radio(this, "rbOFF", QStringLiteral("Сеть выключена"));
  laOFF =
      ModeText(this, "laOFF",
               QStringLiteral("Если вы не планируете в ближайшее время использовать подключение "
                              "к роутеру по сети HomePlug AV, рекомендуется ее выключить."));
  auto* group = new QButtonGroup(this);
  for (QRadioButton* radio : {rbSECURED, rbOPEND, rbOFF}) {
    group->addButton(radio);
    // Toggled comes from the mouse and the keys alike.
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) rbSECUREDClick();
    });
  }
  rbSECURED->setChecked(true);
  connect(edNMK, &QLineEdit::textChanged, this, [this] { edNMKChange(); });
  // Run last, so the first full Layout happens once the open mode's text names the default
  // password.
  SetDefaultNmk(QString::fromUtf8(kHomePlugAvDefaultNmk));
}

void TfmHQL_PW3_SELECT_MODE::SetDefaultNmk(const QString& nmk) {
  defaultNmk_ = nmk;
  laOPEND->setText(
      QStringLiteral("Этот режим предназначен только для проверки работоспособности сети. "
                     "Используется сетевой ключ «") +
      nmk + QStringLiteral("», предустановленный на всех устройствах стандарта HomePlug AV."));
  Layout();
}

void TfmHQL_PW3_SELECT_MODE::Layout() {
  // Each mode's button with its text below it, the texts as high as they need.
  int top = 6;
  for (const auto& [radio, text] :
       {std::pair{rbSECURED, laSECURED}, std::pair{rbOPEND, laOPEND}, std::pair{rbOFF, laOFF}}) {
    radio->move(kLeft, top);
    text->move(kTextLeft, radio->y() + radio->height() + 2);
    top = powerlineforms::FitHeight(*text, kTextHeight) + kGap;
    // The secured mode's note on its key, while shown, comes below its text.
    if (radio == rbSECURED && !laNMK_NOTE->isHidden()) {
      laNMK_NOTE->move(kTextLeft, top);
      top = powerlineforms::FitHeight(*laNMK_NOTE, 0) + kGap;
    }
  }
  const int editLeft = rbSECURED->x() + rbSECURED->width() + kGap;
  // The edit sits one px above the secured button and is 21 px high, stretching to 8 px from the
  // form's right edge.
  edNMK->setGeometry(editLeft, rbSECURED->y() - 1, width() - editLeft - kLeft, 21);
}

bool TfmHQL_PW3_SELECT_MODE::NmkAccepted() const {
  // Uses the same rule and default as edNMKChange, so the answer matches what the edit's colour
  // shows.
  return powerlinekeys::ThirdGenerationNmkRefusal(edNMK->text().toUtf8().toStdString(),
                                                  defaultNmk_.toUtf8().toStdString()) ==
         powerlinekeys::NmkRefusal::kNmkTaken;
}

void TfmHQL_PW3_SELECT_MODE::Colour(const QColor& colour) { SetTextColour(edNMK, colour); }

void TfmHQL_PW3_SELECT_MODE::rbSECUREDClick() {
  const bool secured = rbSECURED->isChecked();
  // The edit is disabled rather than cleared, so a typed password survives a trip through the
  // other modes.
  edNMK->setEnabled(secured);
  if (secured) {
    edNMKChange();
    return;
  }
  Colour(kTextColour);
  Note(QString());
  if (EnableNext) EnableNext(true);
}

void TfmHQL_PW3_SELECT_MODE::Note(const QString& text) {
  const bool shown = !text.isEmpty();
  laNMK_NOTE->setText(text);
  // When visibility does not change, a shown note is laid out again because new text may wrap to
  // another height; a hidden one moves nothing.
  if (shown == !laNMK_NOTE->isHidden()) {
    if (shown) Layout();
    return;
  }
  laNMK_NOTE->setVisible(shown);
  Layout();
}

void TfmHQL_PW3_SELECT_MODE::edNMKChange() {
  namespace pk = powerlinekeys;
  const std::string typed = edNMK->text().toUtf8().toStdString();
  const pk::NmkRefusal refusal =
      pk::ThirdGenerationNmkRefusal(typed, defaultNmk_.toUtf8().toStdString());
  const bool accepted = refusal == pk::NmkRefusal::kNmkTaken;
  Colour(accepted ? kTextColour : kRefused);
  const auto text = [this](const AddedText& added) {
    return Text ? Text(added) : BuiltInText(added);
  };
  QString note;
  // An empty edit gets no note whatever the rule says; its colour and NEXT still follow the rule.
  if (typed.empty() || accepted) {
    // Nothing typed yet, or a key the rule takes: no note.
  } else if (refusal == pk::NmkRefusal::kDefault) {
    // The default password gets its own note naming it; every other refusal gets the general note.
    note = text(networkdialog::kNmkIsDefault).arg(defaultNmk_);
  } else {
    // The placeholders take, in order, the shortest length, the longest length and the marks a
    // password may hold.
    note = text(networkdialog::kNmkAllowed)
               .arg(static_cast<int>(pk::kNmkMinLength))
               .arg(static_cast<int>(pk::kNmkMaxLength))
               .arg(QString::fromLatin1(pk::kNmkMarks.data(),
                                        static_cast<qsizetype>(pk::kNmkMarks.size())));
  }
  Note(note);
  // The rule holds NEXT only in the secured mode: the other two leave the edit shut.
  if (EnableNext) EnableNext(accepted || !rbSECURED->isChecked());
}
