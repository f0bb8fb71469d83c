/*
 * Gives the archive pages the shared path row, the problem note and the refusal of NEXT, each by
 * calling DiagPathRow's functions. ProblemNote must be set before Apply or ShowFolderProblem runs,
 * because both dereference it.
 */
#include "Ordana/steps/shared/DiagFolderPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/DiagPathRow.h"

void DiagFolderPage::Apply(QObject* sender, bool& proceed) {
  RefuseNextWithoutDiagFolder(sender, *ProblemNote, Services(), proceed);
}

DiagPathRow DiagFolderPage::AddPathRow(QWidget* inner, const QString& captionKey, int top) {
  const DiagPathRow row = AddDiagPathRow(*this, inner, captionKey, top);
  PathEdit = row.edit;
  BrowseButton = row.button;
  return row;
}

void DiagFolderPage::ShowFolderProblem() {
  ShowDiagFolderProblem(*ProblemNote, Services().setup->DiagDir, Services());
}
