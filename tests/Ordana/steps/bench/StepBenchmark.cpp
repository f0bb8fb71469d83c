// The step frame's own cost: a chain of ten actions that do nothing, each created through the
// step factory and run through the frame (service mode, gauge, progress panel) to its outcome.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "StepRig.h"

namespace {

class TNoWork : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;
  StepResult Work() override { return StepResult::Outcome("Next"); }
};

constexpr std::string_view kActionType = "algoritm_is_need_ip";
constexpr int32_t kFirst = 100;
constexpr int kChain = 10;

void BM_ChainOfTenEmptyActions(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // before the application is made
  StepRig rig;
  const auto& table = StepTypeTable();
  uint16_t code = 0;
  while (code < table.size() && table[code].typeName != kActionType) ++code;
  rig.UseStandIns(StepFamily{"bench", {StepRow{table[code].className, CreatorOf<TNoWork>()}}});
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
  state.counters["log_lines_per_chain"] = static_cast<double>(rig.Log().size()) / state.iterations();
}
BENCHMARK(BM_ChainOfTenEmptyActions)->Unit(benchmark::kMicrosecond);

}  // namespace
