// From launching the wizard to its first page, as a new user meets it, beside a bare Qt window
// started the same way (bench_bare_window, also with one line of text): the real program on a fresh
// copy of the program folder (the servers and their registration tool included), an empty registry
// and its own lock folder, offscreen. The first page is shown when the start banner reaches
// LOG.TXT; the resident memory (VmRSS, and its peak VmHWM) is read from /proc at that moment. Each
// figure is the median of 9 starts; "libraries" counts the shared libraries the process has loaded
// at that moment. BENCH_PROGRAM_DIR names another built program folder to measure (an older build,
// for a before and after).
#include "tests/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {

QString BuiltProgram() {
  const QByteArray other = qgetenv("BENCH_PROGRAM_DIR");
  return other.isEmpty() ? QString(build_paths::kProgramDir) : QString::fromLocal8Bit(other);
}

// The sample files the build lists, plus the wizard's own binaries.
void MakeInstalledFolder(const QString& to) {
  QFile list(QString(build_paths::kBinaryDir) + "/program-sample.txt");
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("no list of the sample files");
  QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
  names << "Ordana"
        << "regsvr32"
        << "Pelix.so"
        << "Kestrum.so";
  for (const QString& raw : names) {
    const QString name = raw.trimmed();
    QDir().mkpath(QFileInfo(to + "/" + name).absolutePath());
    QFile::copy(BuiltProgram() + "/" + name, to + "/" + name);
  }
}

// The shared libraries mapped into the process now.
int LoadedLibraries(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return -1;
  QSet<QByteArray> files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QByteArray file = line.mid(line.indexOf('/'));
    if (line.contains('/') && (file.endsWith(".so") || file.contains(".so."))) files.insert(file);
  }
  return static_cast<int>(files.size());
}

// A memory figure of the process from /proc/<pid>/status ("VmRSS", "VmHWM"), in MB; -1 if unread.
double MemoryMegabytes(qint64 pid, const QByteArray& field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith(field + ':')) continue;
    bool ok = false;
    const double kilobytes = line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble(&ok);
    return ok ? kilobytes / 1024 : -1;
  }
  return -1;
}

// Starts the process and times it until `shown` says its first window is up; the library count
// and the resident memory at that moment (now and at its peak) go to the state's counters.
void TimeStart(benchmark::State& state, QProcess& process, const std::function<bool()>& shown) {
  QElapsedTimer clock;
  clock.start();
  process.start();
  while (!shown()) {
    if (process.state() == QProcess::NotRunning || clock.elapsed() > 30000) {
      process.kill();
      process.waitForFinished();
      const QByteArray errors = process.readAllStandardError();
      state.SkipWithError(("no first window: " + errors.toStdString()).c_str());
      return;
    }
    QThread::usleep(500);
  }
  state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  state.counters["libraries"] = LoadedLibraries(process.processId());
  state.counters["rss_MB"] = MemoryMegabytes(process.processId(), "VmRSS");
  state.counters["peak_rss_MB"] = MemoryMegabytes(process.processId(), "VmHWM");
  process.kill();
  process.waitForFinished();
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
    TimeStart(state, wizard, [&] { return FirstPageShown(program + "/LOG.TXT"); });
  }
}

void StartBareWindow(benchmark::State& state, const QStringList& arguments) {
  for (auto _ : state) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess window;
    window.setProcessEnvironment(env);
    window.setProgram(QString(build_paths::kBareWindow));
    window.setArguments(arguments);
    TimeStart(state, window, [&] {
      window.waitForReadyRead(0);
      return window.canReadLine() && window.readLine().startsWith("shown");
    });
  }
}

void BM_BareWindow(benchmark::State& state) { StartBareWindow(state, {}); }

// The same window drawing one line of text: the wizard's pages are text, the bare window has none.
void BM_BareWindowWithText(benchmark::State& state) { StartBareWindow(state, {"text"}); }

BENCHMARK(BM_BareWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWindowWithText)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartToFirstPage)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
