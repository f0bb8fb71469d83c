// The short report with a 10 MB log: the whole action (fresh PC reports, the log cut of secrets,
// the archive written and renamed into place), and the packing of the log alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>

#include "Ordana/steps/shared/DiagArchive.h"
#include "tests/Ordana/steps/StepRig.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLogBytes = 10 * 1024 * 1024;

constexpr const char* kPassword = "Pp-9q7-wan";

// Log lines much like the wizard's: a time, a step, a console line with a changing number. With
// secrets, every tenth line holds the password, as a console echo that the cut must take out.
void WriteLog(const fs::path& file, bool withSecrets = false) {
  std::ofstream out(file, std::ios::binary);
  std::size_t written = 0;
  for (int i = 0; written < kLogBytes; ++i) {
    const std::string line = "\r\n<13.12.2026 14:05:09>  Telnet3_command: wan node index " +
                             std::to_string(i % 8) + " reply " + std::to_string(i) + " OK" +
                             (withSecrets && i % 10 == 0 ? std::string(" pass ") + kPassword : "");
    out << line;
    written += line.size();
  }
}

// range(0): 1 when the log holds the password.
void BM_ReportWithTenMegabyteLog(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  StepRig rig;
  const fs::path folder = rig.ProgramDir().toStdString() + "archives";
  fs::create_directories(folder);
  rig.Setup().DiagDir = QString::fromStdString(folder.string());
  rig.Setup().WanPppoe.Password = kPassword;
  WriteLog(rig.ProgramDir().toStdString() + "LOG.TXT", state.range(0) != 0);
  for (auto _ : state) {
    rig.Setup().DiagFileName = "report.zip";
    const StepRun run = rig.Run("algoritm_sip_report", {"OK", "PathEmpty"});
    if (run.outcome != std::optional<std::string>("OK")) state.SkipWithError("no archive");
    QCoreApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLogBytes));
  state.counters["archive_bytes"] = static_cast<double>(fs::file_size(folder / "report.zip"));
}
BENCHMARK(BM_ReportWithTenMegabyteLog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PackTenMegabyteLog(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("bench-report-" + std::to_string(getpid()));
  fs::create_directories(folder);
  WriteLog(folder / "log.txt");
  for (auto _ : state) diagarchive::Pack(folder / "report.zip", folder, {"log.txt"});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLogBytes));
  fs::remove_all(folder);
}
BENCHMARK(BM_PackTenMegabyteLog)->Unit(benchmark::kMillisecond);

}  // namespace
