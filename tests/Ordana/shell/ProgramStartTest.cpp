// The wizard program started as a user starts it, with a registry that cannot be read.
#include <QDir>
#include <QFile>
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

// Reads the wizard's error output until it names wanted or the wizard ends; whether the wizard
// is still running then (showing its message) is stillShowing.
QByteArray ErrorsUntil(QProcess& wizard, const QByteArray& wanted, bool& stillShowing) {
  QByteArray errors;
  while (!errors.contains(wanted) && wizard.state() == QProcess::Running)
    if (wizard.waitForReadyRead(30000)) errors += wizard.readAllStandardError();
  errors += wizard.readAllStandardError();
  stillShowing = wizard.state() == QProcess::Running;
  wizard.kill();
  wizard.waitForFinished();
  return errors;
}

// Starts the wizard offscreen with its own registry and lock folder, on `program` when given.
void StartWizard(QProcess& wizard, const QString& registry, const QString& runtime, const QString& program = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROUTELYNX_REGISTRY", registry);
  if (!program.isEmpty()) env.insert("ROUTELYNX_PROGRAM_DIR", program);
  env.insert("XDG_RUNTIME_DIR", runtime);  // its own single-instance lock
  env.insert("QT_QPA_PLATFORM", "offscreen");
  wizard.setProcessEnvironment(env);
  wizard.setReadChannel(QProcess::StandardError);
  wizard.start(QString::fromUtf8(ROUTELYNX_PROGRAM_DIR) + "/Ordana", {});
}

TEST(ProgramStart, DamagedRegistryHiveIsReportedByNameAndLeftAsItIs) {
  QTemporaryDir registry, runtime;
  const std::string hive = registry.path().toStdString() + "/HKEY_LOCAL_MACHINE.reg";
  const std::string damaged = "not a registry file [[[\n";
  std::ofstream(hive, std::ios::binary) << damaged;

  QProcess wizard;
  StartWizard(wizard, registry.path(), runtime.path());
  ASSERT_TRUE(wizard.waitForStarted());

  // The wizard shows the fault and waits for the user; its report also goes to the error output.
  bool stillShowing = false;
  const QByteArray errors = ErrorsUntil(wizard, QByteArray::fromStdString(hive), stillShowing);

  EXPECT_TRUE(stillShowing) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QByteArray::fromStdString(hive))) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
  EXPECT_EQ(ReadAll(hive), damaged);
}

TEST(ProgramStart, MissingSkinPictureIsReportedByName) {
  QTemporaryDir folder, registry, runtime;
  const QString program = folder.path() + "/program/";
  QDir().mkpath(program + "images");
  for (const char* name : {"field.jpg", "helpico.jpg", "closeico.jpg", "dogico.jpg", "field1.jpg"})
    QFile::copy(QString::fromUtf8(ROUTELYNX_PROGRAM_DIR) + "/images/" + name, program + "images/" + name);
  QFile::copy(QString::fromUtf8(ROUTELYNX_PROGRAM_DIR) + "/steps.xml", program + "steps.xml");

  QProcess wizard;
  StartWizard(wizard, registry.path(), runtime.path(), program);
  ASSERT_TRUE(wizard.waitForStarted());

  bool stillShowing = false;
  const QByteArray errors = ErrorsUntil(wizard, "images/top.jpg", stillShowing);
  EXPECT_TRUE(stillShowing) << errors.toStdString();
  EXPECT_TRUE(errors.contains("images/top.jpg")) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
}

// A copy of the sample program folder with one database damaged or removed: the start ends with
// a message naming the file, before any step runs.
class DamagedDatabase : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(DamagedDatabase, EndsTheStartNamingTheFile) {
  const auto [file, content] = GetParam();
  QTemporaryDir folder, registry, runtime;
  const QString program = folder.path() + "/program/";
  QDir().mkpath(program + "images");
  QDir source(QString::fromUtf8(ROUTELYNX_PROGRAM_DIR));
  for (const QString& name : source.entryList(QDir::Files))
    if (name != "Ordana") QFile::copy(source.filePath(name), program + name);
  for (const QString& name : QDir(source.filePath("images")).entryList(QDir::Files))
    QFile::copy(source.filePath("images/" + name), program + "images/" + name);
  QFile::remove(program + file);
  if (*content) std::ofstream((program + file).toStdString(), std::ios::binary) << content;

  QProcess wizard;
  StartWizard(wizard, registry.path(), runtime.path(), program);
  ASSERT_TRUE(wizard.waitForStarted());

  bool stillShowing = false;
  const QByteArray errors = ErrorsUntil(wizard, file, stillShowing);
  EXPECT_TRUE(stillShowing) << errors.toStdString();
  EXPECT_TRUE(errors.contains(file)) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDatabase,
                         ::testing::Values(std::pair{"device.xml", ""}, std::pair{"device.xml", "<devices><m>"},
                                           std::pair{"provider.xml", "<providers"},
                                           std::pair{"providersip.xml", ""}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.second[0] ? "Damaged" : "Missing") + info.param.first;
                           name.erase(name.find('.'), 1);
                           return name;
                         });

}  // namespace
