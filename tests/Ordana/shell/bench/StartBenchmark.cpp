// From launching the wizard to its first page, as a new user meets it: the real program on a
// fresh copy of the program folder (the servers and their registration tool included), an empty
// registry and its own lock folder, offscreen. The first page is shown when the start banner
// reaches LOG.TXT.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString kBuiltProgram = QStringLiteral(ROUTELYNX_PROGRAM_DIR);

// The sample files the build lists, plus the wizard's own binaries.
void MakeInstalledFolder(const QString& to) {
  QFile list(QStringLiteral(ROUTELYNX_BINARY_DIR "/program-sample.txt"));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("no list of the sample files");
  QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
  names << "Ordana"
        << "regsvr32"
        << "Pelix.so"
        << "Kestrum.so";
  for (const QString& raw : names) {
    const QString name = raw.trimmed();
    QDir().mkpath(QFileInfo(to + "/" + name).absolutePath());
    QFile::copy(kBuiltProgram + "/" + name, to + "/" + name);
  }
}

bool FirstPageShown(const QString& log) {
  QFile file(log);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains("Routelynx Version");
}

// state.range(0): 1 for a first start (empty registry), 0 for a start after an earlier one.
void BM_StartToFirstPage(benchmark::State& state) {
  const bool firstStart = state.range(0) != 0;
  QTemporaryDir kept;
  const QString keptRegistry = kept.path() + "/registry";
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString program = dir.path() + "/program";
    MakeInstalledFolder(program);
    QDir().mkpath(dir.path() + "/runtime");
    QFile::setPermissions(dir.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROUTELYNX_REGISTRY", firstStart ? dir.path() + "/registry" : keptRegistry);
    env.insert("ROUTELYNX_PROGRAM_DIR", program);
    env.insert("XDG_RUNTIME_DIR", dir.path() + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess wizard;
    wizard.setProcessEnvironment(env);
    wizard.setProgram(program + "/Ordana");
    QElapsedTimer clock;
    clock.start();
    wizard.start();
    while (!FirstPageShown(program + "/LOG.TXT")) {
      if (wizard.state() == QProcess::NotRunning || clock.elapsed() > 30000) {
        wizard.kill();
        wizard.waitForFinished();
        const QByteArray errors = wizard.readAllStandardError();
        state.SkipWithError(
            ("the wizard did not show its first page: " + errors.toStdString()).c_str());
        return;
      }
      QThread::usleep(500);
    }
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    wizard.kill();
    wizard.waitForFinished();
  }
}
BENCHMARK(BM_StartToFirstPage)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
