/*
 * Builds the report page and keeps DiagDir, DiagFileName and the edit in step. Build fixes the
 * proposed name for the visit, ChooseFile replaces it with the user's file, and Apply stores the
 * proposed name when none was chosen.
 */
#include "Ordana/steps/report/TS_SIP_REPORT.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/report/ReportArchive.h"
#include "Ordana/steps/shared/DiagPathRow.h"

namespace {
const QColor kGrey(102, 102, 102);
}  // namespace

void TS_SIP_REPORT::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.DiagFileName.clear();

  const DiagPathRow row = AddPathRow(inner, "laSIP_PATH", 60);
  // The proposed name is fixed once per visit, so the edit and the name Apply stores agree.
  proposedName_ = sipreport::ProposedName(Services().waits->Now());
  PathEdit->setText(ProposedFile());
  QObject::connect(row.button, &QPushButton::clicked, row.button, [this] { ChooseFile(); });

  ProblemNote = AddDiagProblemNote(inner, 95, 40);
  ShowFolderProblem();

  CreateNotePanel(inner, 10, 150, 453, 100, kGrey);
  ShowNote(Services().languageText("SIP_REPORT"));
}

void TS_SIP_REPORT::ChooseFile() {
  TSetup& state = *Services().setup;
  // Without a folder yet the dialog opens in the user's home folder, as the wizard's other file
  // dialogs do, never among the wizard's own files in its working folder.
  const QString start = state.DiagDir.isEmpty() ? QDir::homePath() : state.DiagDir;
  const QString proposed = QDir(start).filePath(
      QString::fromStdString(sipreport::ProposedName(Services().waits->Now())));
  const QString chosen = Services().pickers.saveFile(
      &Host().HostWindow(), Services().addedText(addedtexts::kReportSaveTitle), proposed);
  // A cancelled dialog changes nothing.
  if (chosen.isEmpty()) return;
  const QFileInfo file(chosen);
  state.DiagDir = file.absolutePath();
  state.DiagFileName = file.fileName().toStdString();
  PathEdit->setText(file.absoluteFilePath());
  ShowFolderProblem();
}

QString TS_SIP_REPORT::ProposedFile() const {
  const QString folder = Services().setup->DiagDir;
  // A folder of spaces only counts as none.
  if (folder.trimmed().isEmpty()) return QString();
  return QDir(folder).filePath(QString::fromStdString(proposedName_));
}

void TS_SIP_REPORT::Apply(QObject* sender, bool& proceed) {
  DiagFolderPage::Apply(sender, proceed);
  // The archive goes where the edit said.
  TSetup& state = *Services().setup;
  // Only a "Далее" that the base Apply let through stores the name.
  if (proceed && IsNext(sender) && state.DiagFileName.empty()) state.DiagFileName = proposedName_;
}
