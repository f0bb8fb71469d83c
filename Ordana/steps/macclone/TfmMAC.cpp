/*
 * Builds the MAC form's widgets once, in the constructor: two labels, a row of six edits with
 * colon labels between them, and a hidden red note. FormShow refreshes the captions in the current
 * language and empties the edits. Every edit change runs edM1Change, which upper-cases the text,
 * finds the fault of the typed characters, shows the matching note and reports Acceptable through
 * EnableNext. JoinedMac serves the page, and Typed serves the checks.
 */
#include "Ordana/steps/macclone/TfmMAC.h"
#include "Ordana/steps/shared/StepForm.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/GroupEdits.h"
#include "Ordana/steps/shared/MacClone.h"

namespace {

constexpr int kEditTop = 84;
constexpr int kEditLeft = 8;
constexpr int kEditWidth = 27;
// Edits start kEditStep apart, so each colon label fills the 5-pixel gap left after a 27-pixel
// edit.
constexpr int kEditStep = 32;

// The note of what keeps the typed MAC from going on; none for nothing.
const AddedText* FaultNote(macclone::OwnMacFault fault) {
  switch (fault) {
    case macclone::OwnMacFault::kNotHex:
      return &addedtexts::kMacHexDigitsOnly;
    case macclone::OwnMacFault::kGroup:
      return &addedtexts::kMacGroupAddress;
    case macclone::OwnMacFault::kZero:
      return &addedtexts::kMacZeroAddress;
    case macclone::OwnMacFault::kNone:
      break;
  }
  return nullptr;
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
  // The row was built with edM.size() groups, so the copy fills all six slots.
  std::copy(edits.begin(), edits.end(), edM.begin());
  for (QLineEdit* edit : edM) {
    StyleWizardFont(edit);
    // The edit is captured, so one handler serves all six.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { edM1Change(edit); });
  }

  laNote = new QLabel(this);
  laNote->setObjectName("laMAC_NOTE");
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  // Sits 32 pixels below the edits' top, at 116, under the row of 21-pixel edits.
  laNote->setGeometry(kEditLeft, kEditTop + 32, 420, 42);
  laNote->setFont(WizardFont(14));
  SetTextColour(laNote, QColor(255, 0, 0));
  laNote->hide();
}

void TfmMAC::FormShow() {
  // In the language chosen by now: the form lives for the whole run.
  laMAC->setText(ProjectText(addedtexts::kMacFormCaption));
  TntLabel1->setText(ProjectText(addedtexts::kMacFormNote));
  // Clearing fires textChanged for each edit that held text, so edM1Change runs and can call
  // EnableNext with false.
  for (QLineEdit* edit : edM) edit->clear();
  laNote->hide();
  edM[0]->setFocus();
}

QString TfmMAC::JoinedMac() const {
  QStringList parts;
  for (const QLineEdit* edit : edM) parts << edit->text();
  return parts.join(':');
}

// The twelve digits as typed, without the colons the form puts between its edits: a separator
// typed into an edit is no digit.
std::string TfmMAC::Typed() const {
  std::string typed;
  for (const QLineEdit* edit : edM) typed += edit->text().toStdString();
  return typed;
}

bool TfmMAC::Acceptable() const {
  // The length test catches empty or half-filled edits: five full edits and one empty give ten
  // characters and fail.
  const std::string typed = Typed();
  return typed.size() == 12 &&
         macclone::OwnMacFaultOf(typed, false) == macclone::OwnMacFault::kNone;
}

void TfmMAC::edM1Change(QLineEdit* edit) {
  const QString upper = edit->text().toUpper();
  if (upper != edit->text()) {
    edit->setText(upper);  // runs this handler again, with nothing left to change
    return;
  }
  edit->setCursorPosition(static_cast<int>(upper.size()));
  // The fault is taken over everything typed so far, so a note can show while some edits are still
  // empty.
  const AddedText* note = FaultNote(macclone::OwnMacFaultOf(Typed(), false));
  // When no borrowing page has set Text, the note falls back to the built-in wording.
  if (note) laNote->setText(Text ? Text(*note) : BuiltInText(*note));
  laNote->setVisible(note != nullptr);
  // Reported on every change, so NEXT goes off as soon as any edit stops holding a valid pair.
  if (EnableNext) EnableNext(Acceptable());
}
