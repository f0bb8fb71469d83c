/*
 * Builds the archive folder page on DiagFolderPage. Edits of the folder row go straight into the
 * setup's DiagDir and check the folder again, and the browse button picks a folder through the
 * services' picker. The archive note is chosen by whether the current device has Wi-Fi, and the
 * folder is checked once at the end of Build.
 */
#include "Ordana/steps/router/TStepPath.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/device/search/TDev.h"
#include "Ordana/steps/shared/DiagFolder.h"
#include "Ordana/steps/shared/DiagPathRow.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"

void TStepPath::Build(QWidget* inner) {
  TSetup& state = *Services().setup;

  const DiagPathRow row = AddPathRow(inner, "laPATH", 110);
  caption_ = row.caption;
  // The text is set before textChanged is connected, so this first value neither writes DiagDir
  // back nor checks the folder. The check at the end of Build covers it.
  PathEdit->setText(state.DiagDir);
  QObject::connect(row.edit, &QLineEdit::textChanged, row.edit, [this](const QString& text) {
    Services().setup->DiagDir = text;
    ShowFolderProblem();
  });
  QObject::connect(row.button, &QPushButton::clicked, row.button, [this] { Browse(); });

  const auto note = [inner](const char* name, int top, int height) {
    auto* label = new QLabel(inner);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    StyleWizardFont(label);
    label->setGeometry(27, top, 420, height);
    return label;
  };
  // The archive carries the device's configuration (with its Internet and Wi-Fi credentials):
  // the user decides where it goes knowing that. A model without Wi-Fi has no Wi-Fi password.
  ArchiveNote = note(addedtexts::kDiagArchiveNote.key, 150, 60);
  // With no current device, the note that names the Wi-Fi password is shown.
  const bool noWifi = state.CurrentDevice && state.CurrentDevice->Device.NUM_WIFI == 0;
  ArchiveNote->setText(Services().addedText(noWifi ? addedtexts::kDiagArchiveNoteNoWifi
                                                   : addedtexts::kDiagArchiveNote));
  ArchiveNote->show();
  ProblemNote = AddDiagProblemNote(inner, 215, 40);
  ShowFolderProblem();
}

void TStepPath::Browse() {
  const QString picked = Services().pickers.folder(&Host().HostWindow(), Services().setup->DiagDir);
  // An empty pick, as from a cancelled dialog, keeps the folder as it was.
  if (picked.isEmpty()) return;
  // The same folder picked again would not change the text or fire textChanged, so the check is
  // run directly and its note is still refreshed.
  if (PathEdit->text() == picked)
    ShowFolderProblem();
  else
    PathEdit->setText(picked);
}
