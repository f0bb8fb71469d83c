// The short report for support from the main menu of the sample R-5300, as a user makes it: the
// browse button's save dialog (answered here) names the archive, NEXT writes it, and the result
// page names it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <string>

#include "Ordana/engine/StepServices.h"
#include "Ordana/shell/WizardProgram.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

using ShortReport = E2eWalkTest;

TEST_F(ShortReport, TheChosenArchiveIsWrittenAndNamed) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    const QString folder = wizard.ProgramDir() + "../reports";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archive = folder + "/support.zip";
    QString proposed;
    wizard.Program().Services().pickers.saveFile = [&](QWidget*, const QString&,
                                                       const QString& offered) {
      proposed = offered;
      return archive;
    };
    ASSERT_TRUE(wizard.ChooseMenuItem("Report"));
    ASSERT_TRUE(E2eOnPage(wizard, "ReportPath"));
    auto* browse = E2eNewest<QPushButton>(wizard, "btPATH");
    ASSERT_NE(browse, nullptr);
    browse->click();
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith("SIP")) << proposed.toStdString();
    wizard.Shot("path");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "ReportDone"));
    E2eExpectPageSays(wizard, {"Отчёт сохранён", "support.zip"});
    wizard.Shot("done");
    wizard.Exit();

    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the archive is written";
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("PK")) << "a ZIP archive";
  });
}

}  // namespace
