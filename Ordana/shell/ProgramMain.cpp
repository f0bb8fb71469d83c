#include "Ordana/shell/ProgramMain.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <iostream>

#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/shell/SingleInstance.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/WizardProgram.h"

namespace {

// Ends a start that cannot go on: the reason goes to the error output and to the user.
int StartFailed(const QString& reason) {
  std::cerr << "Ordana: " << reason.toStdString() << std::endl;
  ShowPlainMessage(nullptr, QStringLiteral("Ошибка"), reason);
  return 1;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  InitReplyLabels();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication::setApplicationDisplayName("Orvek Routelynx");

  // One wizard per user: a second start brings the running one to the front and ends.
  SingleInstance guard("Orvek Routelynx");
  if (!guard.Acquire()) {
    // Without a lock of its own the wizard could run twice and fight over the network settings.
    if (!guard.Error().isEmpty()) return StartFailed(guard.Error());
    guard.NotifyRunning();
    return 0;
  }
  SingleInstance running("Routelynx_1_mutex");
  running.Acquire();

  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  // The program folder holds the scenario, the pictures and the pages, and receives the wizard's
  // files.
  QString programDir = QCoreApplication::applicationDirPath();
  if (const QByteArray env = qgetenv("ROUTELYNX_PROGRAM_DIR"); !env.isEmpty())
    programDir = QDir(QString::fromLocal8Bit(env)).absolutePath();
  programDir += '/';
  QDir::setCurrent(programDir);

  WizardProgram program;
  QString reason;
  if (!program.Build(programDir, QCoreApplication::arguments(), {}, reason)) return 1;
  TfmMAIN& mainWindow = program.Main();
  guard.Listen([&mainWindow] {
    mainWindow.showNormal();
    mainWindow.raise();
    mainWindow.activateWindow();
  });
  mainWindow.show();
  return app.exec();
}
