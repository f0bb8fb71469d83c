#include "Ordana/steps/macclone/TfmMAC.h"
#include "Ordana/steps/shared/StepForm.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/GroupEdits.h"

namespace {

constexpr int kEditTop = 84;
constexpr int kEditLeft = 8;
constexpr int kEditWidth = 27;
constexpr int kEditStep = 32;

QString HexDigitsOnly(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
      digits += c.toUpper();
  return digits;
}

}  // namespace

TfmMAC::TfmMAC() {
  ShapeStepForm(*this, "fmMAC", 445, 185);

  laMAC = new QLabel(this);
  laMAC->setObjectName("laMAC");
  laMAC->setGeometry(kEditLeft, 62, 120, 16);
  laMAC->setFont(WizardFont(16));
  SetTextColour(laMAC, kTextColour);

  TntLabel1 = new QLabel(this);
  TntLabel1->setObjectName("TntLabel1");
  TntLabel1->setWordWrap(true);
  TntLabel1->setGeometry(kEditLeft, 8, 420, 42);
  TntLabel1->setFont(WizardFont(14));
  SetTextColour(TntLabel1, kTextColour);

  const std::vector<QLineEdit*> edits =
      groupedits::AddRow(*this, {.editName = "edM",
                                 .signName = "laColon",
                                 .sign = ":",
                                 .groups = static_cast<int>(edM.size()),
                                 .left = kEditLeft,
                                 .top = kEditTop,
                                 .editWidth = kEditWidth,
                                 .signWidth = kEditStep - kEditWidth,
                                 .height = 21,
                                 .groupLength = 2});
  std::copy(edits.begin(), edits.end(), edM.begin());
  for (QLineEdit* edit : edM) {
    StyleWizardFont(edit);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { edM1Change(edit); });
  }

  laNote = new QLabel(this);
  laNote->setObjectName("laMAC_NOTE");
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  laNote->setGeometry(kEditLeft, kEditTop + 32, 420, 42);
  laNote->setFont(WizardFont(14));
  SetTextColour(laNote, QColor(255, 0, 0));
  laNote->hide();
}

void TfmMAC::FormShow() {
  // In the language chosen by now: the form lives for the whole run.
  laMAC->setText(ProjectText(addedtexts::kMacFormCaption));
  TntLabel1->setText(ProjectText(addedtexts::kMacFormNote));
  for (QLineEdit* edit : edM) edit->clear();
  laNote->hide();
  edM[0]->setFocus();
}

QString TfmMAC::JoinedMac() const {
  QStringList parts;
  for (const QLineEdit* edit : edM) parts << edit->text();
  return parts.join(':');
}

bool TfmMAC::GroupAddress() const {
  bool number = false;
  const int first = edM[0]->text().toInt(&number, 16);
  return edM[0]->text().size() == 2 && number && (first & 1) != 0;
}

bool TfmMAC::Acceptable() const {
  int total = 0;
  for (const QLineEdit* each : edM) total += static_cast<int>(each->text().size());
  return total == 12 && !GroupAddress();
}

void TfmMAC::edM1Change(QLineEdit* edit) {
  const QString digits = HexDigitsOnly(edit->text());
  if (digits != edit->text()) {
    // Upper-casing alone is no drop.
    dropped_ = dropped_ || digits.size() < edit->text().size();
    edit->setText(digits);  // runs this handler again, with nothing left to change
    return;
  }
  edit->setCursorPosition(static_cast<int>(digits.size()));
  const auto text = [this](const AddedText& added) {
    return Text ? Text(added) : BuiltInText(added);
  };
  if (GroupAddress())
    laNote->setText(text(addedtexts::kMacGroupAddress));
  else if (dropped_)
    laNote->setText(text(addedtexts::kMacHexDigitsOnly));
  laNote->setVisible(GroupAddress() || dropped_);
  dropped_ = false;
  if (EnableNext) EnableNext(Acceptable());
}
