#include "Ordana/steps/powerline/TfmHQL_PW3_SELECT_MODE.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/FormText.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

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
  radio->resize(radio->sizeHint().width() + 4, 20);
  return radio;
}

QLabel* Text(QWidget* form, const char* name, const QString& text) {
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
  setObjectName("fmHQL_PW3_SELECT_MODE");
  setWindowFlags(Qt::FramelessWindowHint);
  resize(472, 247);
  SetBackground(this, kPageColour);

  rbSECURED = Radio(this, "rbSECURED", QStringLiteral("Защищенная сеть            Пароль сети:"));
  edNMK = new QLineEdit(this);
  edNMK->setObjectName("edNMK");
  edNMK->setMaxLength(static_cast<int>(powerlinekeys::kNmkMaxLength));
  powerlineforms::StyleInput(*edNMK);
  laSECURED = Text(this, "laSECURED",
                   QStringLiteral("Рекомендуемый режим. Сеть HomePlug AV будет защищена от "
                                  "несанкционированного доступа вашим персональным ключом. "
                                  "Используйте сгенерированный ключ или введите собственный."));
  rbOPEND = Radio(this, "rbOPEND", QStringLiteral("Открытая сеть"));
  laOPEND = Text(this, "laOPEND", QString());
  rbOFF = Radio(this, "rbOFF", QStringLiteral("Сеть выключена"));
  laOFF =
      Text(this, "laOFF",
           QStringLiteral("Если вы не планируете в ближайшее время использовать подключение "
                          "к интернет-центру по сети HomePlug AV, рекомендуется ее выключить."));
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
  }
  const int editLeft = rbSECURED->x() + rbSECURED->width() + kGap;
  edNMK->setGeometry(editLeft, rbSECURED->y() - 1, width() - editLeft - kLeft, 21);
}

bool TfmHQL_PW3_SELECT_MODE::NmkAccepted() const {
  return powerlinekeys::ThirdGenerationNmkOk(edNMK->text().toStdString(),
                                             defaultNmk_.toStdString());
}

void TfmHQL_PW3_SELECT_MODE::Colour(const QColor& colour) { SetTextColour(edNMK, colour); }

void TfmHQL_PW3_SELECT_MODE::rbSECUREDClick() {
  const bool secured = rbSECURED->isChecked();
  edNMK->setEnabled(secured);
  if (secured) {
    edNMKChange();
    return;
  }
  Colour(kTextColour);
  if (EnableNext) EnableNext(true);
}

void TfmHQL_PW3_SELECT_MODE::edNMKChange() {
  if (cleaning_) return;
  const QString typed = edNMK->text();
  const QString cleaned = QString::fromStdString(powerlinekeys::CleanNmk(typed.toStdString()));
  if (cleaned != typed) {
    cleaning_ = true;
    edNMK->setText(cleaned);
    edNMK->setCursorPosition(static_cast<int>(cleaned.size()));
    cleaning_ = false;
  }
  const bool accepted = NmkAccepted();
  Colour(accepted ? kTextColour : kRefused);
  // The rule holds NEXT only in the secured mode: the other two leave the edit shut.
  if (EnableNext) EnableNext(accepted || !rbSECURED->isChecked());
}
