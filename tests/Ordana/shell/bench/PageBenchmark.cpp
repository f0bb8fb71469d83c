// From NEXT on a page to the next page laid out and painted offscreen, on the real main window
// with the sample scenario: the text page "Notes" to the last page "Finish" (BACK, untimed,
// returns for the next round).
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>

#include "tests/Ordana/shell/ShellFixture.h"

namespace {

void BM_NextPage(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // before the application is made
  ShellFixture f;
  f.Start();
  for (const char* step : {"NEXT", "NEXT"}) QTest::mouseClick(f.Button(step), Qt::LeftButton);
  if (f.Step() != "Notes") {
    state.SkipWithError(("the walk did not reach the notes page but " + f.Step()).c_str());
    return;
  }
  for (auto _ : state) {
    QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(f.main->grab());
    state.PauseTiming();
    if (f.Step() != "Finish") state.SkipWithError("NEXT did not lead to the last page");
    QTest::mouseClick(f.Button("BACK"), Qt::LeftButton);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

}  // namespace
