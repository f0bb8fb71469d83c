// The step frame's own cost: a chain of ten actions that do nothing, each created through the
// step factory and run through the frame (service mode, gauge, progress panel) to its outcome;
// and the step from one page to the next page of twenty captions, laid out and painted offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/shell/TStepPage.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

class TNoWork : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;
  StepResult Work() override { return StepResult::Outcome("Next"); }
};

// A page of twenty captions in two columns on the page panels.
class TCaptionsPage : public TStepPage {
 public:
  using TStepPage::TStepPage;

 protected:
  void Build(QWidget* inner) override {
    // The factory keeps earlier steps; only the page on the screen keeps its panels.
    delete shown_.data();
    shown_ = inner->parentWidget();
    for (int i = 0; i < 20; ++i)
      AddCaption(inner, QString("Caption%1").arg(i), 10 + (i % 10) * 24, i < 10 ? 10 : 250);
  }

 private:
  static inline QPointer<QWidget> shown_;
};

uint16_t CodeOf(std::string_view typeName) {
  const auto& table = StepTypeTable();
  uint16_t code = 0;
  while (code < table.size() && table[code].typeName != typeName) ++code;
  return code;
}

constexpr std::string_view kActionType = "algoritm_is_need_ip";
constexpr int32_t kFirst = 100;
constexpr int kChain = 10;

void BM_ChainOfTenEmptyActions(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // before the application is made
  StepRig rig;
  const uint16_t code = CodeOf(kActionType);
  rig.UseStandIns(
      StepFamily{"bench", {StepRow{StepTypeTable()[code].className, CreatorOf<TNoWork>()}}});
  // Each action leads to the next; the last to the rig's dead end (step 1).
  for (int i = 0; i < kChain; ++i) {
    FakeStepRecord& step = rig.Scenario().Add(kFirst + i, "Nothing" + std::to_string(i), code);
    step.trans.push_back(FakeScenario::Button("Next", i + 1 < kChain ? kFirst + i + 1 : 1));
  }
  for (auto _ : state) {
    rig.Factory().RunStep(kFirst);
    QCoreApplication::processEvents();
  }
  // The dead end is a progress step: nothing is built for it, so only the log shows it ran.
  if (rig.Log().empty() || rig.Log().back().find("DeadEnd") == std::string::npos)
    state.SkipWithError("the chain did not reach its end");
  state.SetItemsProcessed(state.iterations() * kChain);
  state.counters["log_lines_per_chain"] =
      static_cast<double>(rig.Log().size()) / state.iterations();
}
BENCHMARK(BM_ChainOfTenEmptyActions)->Unit(benchmark::kMicrosecond);

// The transition NEXT runs: the factory replaces the page by the next one, which is built, laid
// out and painted. Two pages take turns, so each round builds a fresh page.
void BM_NextPageOfTwentyCaptions(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  StepRig rig;
  const uint16_t code = CodeOf("ip_addresses");
  rig.UseStandIns(
      StepFamily{"bench", {StepRow{StepTypeTable()[code].className, CreatorOf<TCaptionsPage>()}}});
  for (int id : {200, 201}) {
    FakeStepRecord& page = rig.Scenario().Add(id, "Captions" + std::to_string(id), code);
    page.trans.push_back(FakeScenario::Button("NEXT", id == 200 ? 201 : 200));
  }
  QWidget& window = rig.Pages().HostWindow();
  window.resize(630, 476);
  window.show();
  const auto ownLabels = window.findChildren<QLabel*>().size();
  rig.Factory().RunStep(200);
  int next = 201;
  for (auto _ : state) {
    rig.Factory().RunStep(next);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
    next = next == 200 ? 201 : 200;
  }
  if (window.findChildren<QLabel*>().size() != ownLabels + 20)
    state.SkipWithError("the window does not hold just the twenty captions of one page");
  if (!rig.Pages().errors.empty()) state.SkipWithError(rig.Pages().errors.front().c_str());
}
BENCHMARK(BM_NextPageOfTwentyCaptions)->Unit(benchmark::kMillisecond);

}  // namespace
