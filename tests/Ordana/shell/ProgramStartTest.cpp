// The wizard program started as a user starts it, with a registry that cannot be read.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/Ordana/shell/ShellFixture.h"
#include "Platform/win/Registry.h"
#include "tests/BuildPaths.h"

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
void StartWizard(QProcess& wizard, const QString& registry, const QString& runtime,
                 const QString& program = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROUTELYNX_REGISTRY", registry);
  if (!program.isEmpty()) env.insert("ROUTELYNX_PROGRAM_DIR", program);
  env.insert("XDG_RUNTIME_DIR", runtime);  // its own single-instance lock
  env.insert("QT_QPA_PLATFORM", "offscreen");
  wizard.setProcessEnvironment(env);
  wizard.setReadChannel(QProcess::StandardError);
  wizard.start(QString::fromUtf8(build_paths::kProgramDir) + "/Ordana", {});
}

TEST(ProgramStart, DamagedRegistryHiveIsReportedByNameAndLeftAsItIs) {
  QTemporaryDir registry, runtime, folder;
  const std::string hive = registry.path().toStdString() + "/HKEY_LOCAL_MACHINE.reg";
  const std::string damaged = "not a registry file [[[\n";
  std::ofstream(hive, std::ios::binary) << damaged;
  MakeProgramFolder(folder.path());

  QProcess wizard;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROUTELYNX_REGISTRY", registry.path());
  env.insert("ROUTELYNX_PROGRAM_DIR", folder.path());
  env.insert("XDG_RUNTIME_DIR", runtime.path());  // its own single-instance lock
  env.insert("QT_QPA_PLATFORM", "offscreen");
  wizard.setProcessEnvironment(env);
  wizard.setReadChannel(QProcess::StandardError);
  wizard.start(QString::fromUtf8(build_paths::kProgramDir) + "/Ordana", {});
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
  MakeProgramFolder(program);
  ASSERT_TRUE(QFile::remove(program + "images/top.jpg"));

  QProcess wizard;
  StartWizard(wizard, registry.path(), runtime.path(), program);
  ASSERT_TRUE(wizard.waitForStarted());

  bool stillShowing = false;
  const QByteArray errors = ErrorsUntil(wizard, "images/top.jpg", stillShowing);
  EXPECT_TRUE(stillShowing) << errors.toStdString();
  EXPECT_TRUE(errors.contains("images/top.jpg")) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
}

// True once `stands` holds while the wizard still runs; false when the wizard ended or reported
// a failed start first (or, as a guard against a hang, after a minute). Its error output is kept.
bool RunsUntil(QProcess& wizard, const std::function<bool()>& stands, QByteArray& errors) {
  QElapsedTimer clock;
  clock.start();
  while (!clock.hasExpired(60000)) {
    const bool ended = wizard.waitForFinished(200);
    errors += wizard.readAllStandardError();
    if (ended || errors.contains("Ordana: ")) return false;
    if (stands()) return true;
  }
  return false;
}

bool Answers(const QString& socketPath) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  return socket.waitForConnected(200);
}

constexpr uid_t kNobody = 65534;

void GiveTo(const QString& folder, uid_t uid) {
  ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid, uid), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString()))
    ASSERT_EQ(::lchown(entry.path().c_str(), uid, uid), 0);
}

// The environment of a wizard on its own program folder (also its home) and registry.
QProcessEnvironment NobodysEnvironment(const QString& program, const QString& registry) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROUTELYNX_REGISTRY", registry);
  env.insert("ROUTELYNX_PROGRAM_DIR", program);
  env.insert("HOME", program);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// The wizard as the user "nobody", optionally keeping the two network capabilities.
void StartAsNobody(QProcess& wizard, const QProcessEnvironment& env, bool networkCapabilities) {
  wizard.setProcessEnvironment(env);
  QStringList arguments{"--reuid=65534", "--regid=65534", "--clear-groups"};
  if (networkCapabilities)
    arguments << "--inh-caps=+net_admin,+net_raw"
              << "--ambient-caps=+net_admin,+net_raw";
  arguments << "--" << QString::fromUtf8(build_paths::kProgramDir) + "/Ordana";
  wizard.setReadChannel(QProcess::StandardError);
  wizard.start("setpriv", arguments);
}

// A wizard started by a user other than root after a run as root: the registry folder and its
// hives are root's and closed to the user.
class StartAfterARunAsRoot : public ::testing::TestWithParam<bool> {};

TEST_P(StartAfterARunAsRoot, TheWizardStarts) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the wizard as another user";
  const bool networkCapabilities = GetParam();
  App();
  QTemporaryDir top;
  ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0711), 0);
  const QString registry = top.path() + "/registry", program = top.path() + "/program",
                runtime = top.path() + "/runtime";
  platform::win::Registry(registry.toStdString())
      .Open(platform::win::Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\R5301VL", true)
      ->WriteString("ip", "192.168.1.5");
  MakeProgramFolder(program);
  CopyComponentServers(program);
  // The run as root registered the component servers; their class keys are for every user to read.
  for (const char* server : {"/Pelix.so", "/Kestrum.so"}) {
    QProcess regsvr32;
    QProcessEnvironment rootEnv = QProcessEnvironment::systemEnvironment();
    rootEnv.insert("ROUTELYNX_REGISTRY", registry);
    regsvr32.setProcessEnvironment(rootEnv);
    regsvr32.start(program + "/regsvr32", {"/s", program + server});
    ASSERT_TRUE(regsvr32.waitForFinished(30000));
    ASSERT_EQ(regsvr32.exitCode(), 0) << server;
  }
  ASSERT_EQ(::chmod(QFile::encodeName(registry + "/HKEY_CLASSES_ROOT.reg").constData(), 0644), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(registry).constData(), 0711), 0);
  GiveTo(program, kNobody);
  ASSERT_TRUE(QDir().mkdir(runtime));
  ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
  GiveTo(runtime, kNobody);

  QProcess wizard;
  QProcessEnvironment env = NobodysEnvironment(program, registry);
  env.insert("XDG_RUNTIME_DIR", runtime);
  StartAsNobody(wizard, env, networkCapabilities);
  ASSERT_TRUE(wizard.waitForStarted());

  // The wizard stands once it listens for a second start: its state and texts are read by then.
  QByteArray errors;
  const bool stands = RunsUntil(
      wizard, [&] { return Answers(runtime + "/Orvek_Routelynx.socket"); }, errors);
  EXPECT_TRUE(stands) << errors.toStdString();
  if (stands && networkCapabilities) {
    // An administrator gets no warning: the first page is built and the log written.
    EXPECT_TRUE(RunsUntil(
        wizard,
        [&] {
          QFile log(program + "/LOG.TXT");
          return log.open(QIODevice::ReadOnly) && log.readAll().contains("Routelynx Version");
        },
        errors))
        << errors.toStdString();
  }
  wizard.kill();
  wizard.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(ProgramStart, StartAfterARunAsRoot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithNetworkCapabilities"
                                                         : "WithoutRights");
                         });

// A lock folder that another user made first (here root, in the temporary folder of the user
// "nobody") is refused, and the user is told so; the wizard does not start without its lock.
TEST(ProgramStart, LockFolderOfAnotherUserIsRefusedWithAMessage) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the wizard as another user";
  App();
  QTemporaryDir top;
  ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0777), 0);
  const QString taken = top.path() + "/routelynx-65534", program = top.path() + "/program";
  ASSERT_TRUE(QDir().mkdir(taken));
  ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), 0755), 0);
  MakeProgramFolder(program);
  GiveTo(program, kNobody);

  QProcess wizard;
  QProcessEnvironment env = NobodysEnvironment(program, top.path() + "/registry");
  env.remove("XDG_RUNTIME_DIR");
  env.insert("TMPDIR", top.path());
  StartAsNobody(wizard, env, false);
  ASSERT_TRUE(wizard.waitForStarted());

  QByteArray errors;
  RunsUntil(
      wizard, [] { return false; }, errors);  // until the wizard reports why it cannot start
  EXPECT_TRUE(errors.contains(QFile::encodeName(taken))) << errors.toStdString();
  EXPECT_TRUE(errors.contains("belongs to another user")) << errors.toStdString();
  EXPECT_EQ(wizard.state(), QProcess::Running) << "the reason is shown in a box";
  EXPECT_FALSE(QFile::exists(taken + "/Orvek_Routelynx.lock"));
  wizard.kill();
  wizard.waitForFinished();
}

// A copy of the sample program folder with one database damaged or removed: the start ends with
// a message naming the file, before any step runs.
class DamagedDatabase : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(DamagedDatabase, EndsTheStartNamingTheFile) {
  const auto [file, content] = GetParam();
  QTemporaryDir folder, registry, runtime;
  const QString program = folder.path() + "/program/";
  MakeProgramFolder(program);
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

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabase,
    ::testing::Values(std::pair{"device.xml", ""}, std::pair{"device.xml", "<devices><m>"},
                      std::pair{"provider.xml", "<providers"}, std::pair{"providersip.xml", ""}),
    [](const auto& info) {
      std::string name =
          std::string(info.param.second[0] ? "Damaged" : "Missing") + info.param.first;
      name.erase(name.find('.'), 1);
      return name;
    });

}  // namespace
