/*
 * Builds the archive pages' path row and red problem note at fixed pixel positions. It also says
 * in the note why a folder cannot take the archive, or why NEXT is refused. The folder check comes
 * from CheckDiagFolder and its wording from DiagFolderProblemText.
 */
#include "Ordana/steps/shared/DiagPathRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/shared/DiagFolder.h"
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kText(102, 102, 102);
const QColor kRed(255, 0, 0);
}  // namespace

DiagPathRow AddDiagPathRow(TStepPage& page, QWidget* inner, const QString& captionKey, int top) {
  DiagPathRow row;
  row.edit = new QLineEdit(inner);
  row.caption = page.PlaceInput(inner, row.edit, captionKey, top, 27, 310);
  row.edit->setReadOnly(true);
  // The edit is disabled as well as read-only, so the path cannot be typed or selected in it.
  row.edit->setEnabled(false);
  SetBackground(row.edit, kPageColour);

  row.button = new QPushButton(inner);
  row.button->setObjectName("btPATH");
  row.button->setText(page.Services().languageText("btPATH"));
  row.button->setFlat(false);
  row.button->setCursor(Qt::PointingHandCursor);
  QFont font("Arial");
  font.setPixelSize(13);  // 10 points at the wizard's 96 dpi
  font.setBold(true);
  row.button->setFont(font);
  SetTextColour(row.button, kText);
  // The button's left edge is the edit's width plus 39: 310 + 39 = 349, which is 12 px past the
  // edit's right edge at 27 + 310 = 337. The button sits 2 px above the edit's top.
  row.button->setGeometry(row.edit->width() + 39, top - 2, 100, 24);
  row.button->show();
  return row;
}

QLabel* AddDiagProblemNote(QWidget* inner, int top, int height) {
  auto* label = new QLabel(inner);
  label->setObjectName("laDIAGPROBLEM");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  StyleWizardFont(label);
  label->setGeometry(27, top, 420, height);
  SetTextColour(label, kRed);
  label->hide();
  return label;
}

void ShowDiagFolderProblem(QLabel& note, const QString& folder, const StepServices& services) {
  // Only the exact empty string skips the check. A path of only spaces reaches CheckDiagFolder as
  // Empty and shows the kDiagPathMissing text.
  const DiagFolderProblem problem =
      folder.isEmpty() ? DiagFolderProblem::None : CheckDiagFolder(folder);
  if (problem == DiagFolderProblem::None) {
    note.clear();
    note.hide();
  } else {
    // Every problem other than None has a text, so the pointer is not null on this branch.
    note.setText(services.addedText(*DiagFolderProblemText(problem)));
    note.show();
  }
}

void RefuseNextWithoutDiagFolder(QObject* sender, QLabel& note, const StepServices& services,
                                 bool& proceed) {
  // The object name is compared upper-cased, so "next" and "Next" both count. A null sender or
  // another button leaves proceed as it was.
  if (!sender || sender->objectName().toUpper() != "NEXT") return;
  // Only a blank DiagDir refuses NEXT here; a folder that has a problem still passes this check.
  if (!services.setup->DiagDir.trimmed().isEmpty()) return;
  note.setText(services.addedText(addedtexts::kDiagPathEmpty));
  note.show();
  proceed = false;
}
