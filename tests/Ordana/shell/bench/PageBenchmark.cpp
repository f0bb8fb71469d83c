// From a navigation button on a page to the next page laid out and painted offscreen, on the real
// main window with the sample scenario, for the page-to-page moves of its first pages (an HTML
// page, a text page, forwards and back). The move back to the page the round starts on is not
// timed.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "tests/Ordana/shell/ShellFixture.h"

namespace {

struct Move {
  std::vector<const char*> walk;  // from the first page to the page the move starts on
  const char* from;
  const char* button;
  const char* to;
  const char* back;  // returns to `from`, untimed
};

const Move kMoves[] = {
    {{}, "Start", "NEXT", "Preparation", "BACK"},
    {{"NEXT"}, "Preparation", "NEXT", "Notes", "BACK"},
    {{"NEXT", "NEXT"}, "Notes", "BACK", "Preparation", "NEXT"},
};

bool Click(ShellFixture& f, const char* button) {
  QPushButton* control = f.Button(button);
  if (control == nullptr) return false;
  QTest::mouseClick(control, Qt::LeftButton);
  QCoreApplication::processEvents();
  return true;
}

void BM_PageToPage(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // before the application is made
  const Move& move = kMoves[state.range(0)];
  state.SetLabel(std::string(move.from) + " " + move.button + " " + move.to);
  ShellFixture f;
  f.Start();
  for (const char* button : move.walk) Click(f, button);
  if (f.Step() != move.from) {
    state.SkipWithError(("the walk reached " + f.Step() + ", not " + move.from).c_str());
    return;
  }
  for (auto _ : state) {
    if (!Click(f, move.button)) {
      state.SkipWithError((std::string("no ") + move.button + " on " + move.from).c_str());
      break;
    }
    benchmark::DoNotOptimize(f.main->grab());
    state.PauseTiming();
    const std::string reached = f.Step();
    const bool back = reached == move.to && Click(f, move.back) && f.Step() == move.from;
    state.ResumeTiming();
    if (!back) {
      state.SkipWithError(("the move led to " + reached + ", or no way back").c_str());
      break;
    }
  }
}
BENCHMARK(BM_PageToPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
