// The wizard program started as a user starts it, with a registry that cannot be read.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramStart, DamagedRegistryHiveIsReportedByNameAndLeftAsItIs) {
  QTemporaryDir registry, runtime;
  const std::string hive = registry.path().toStdString() + "/HKEY_LOCAL_MACHINE.reg";
  const std::string damaged = "not a registry file [[[\n";
  std::ofstream(hive, std::ios::binary) << damaged;

  QProcess wizard;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROUTELYNX_REGISTRY", registry.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());  // its own single-instance lock
  env.insert("QT_QPA_PLATFORM", "offscreen");
  wizard.setProcessEnvironment(env);
  wizard.setReadChannel(QProcess::StandardError);
  wizard.start(QString::fromUtf8(ROUTELYNX_PROGRAM_DIR) + "/Ordana", {});
  ASSERT_TRUE(wizard.waitForStarted());

  // The wizard shows the fault and waits for the user; its report also goes to the error output.
  QByteArray errors;
  while (!errors.contains(QByteArray::fromStdString(hive)) && wizard.state() == QProcess::Running)
    if (wizard.waitForReadyRead(30000)) errors += wizard.readAllStandardError();
  errors += wizard.readAllStandardError();
  const bool stillShowing = wizard.state() == QProcess::Running;
  wizard.kill();
  wizard.waitForFinished();

  EXPECT_TRUE(stillShowing) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QByteArray::fromStdString(hive))) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
  EXPECT_EQ(ReadAll(hive), damaged);
}

}  // namespace
