// The dial-rule player's work on a plan as large as the gateway takes (20 rules and the player's
// two): preparing the rules for a showing (their expressions compiled), and one key's lookup, a
// beginning of the longest rule, which every rule's expressions are tried on. A key's lookup
// should fit in one frame (16 ms).
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "Ordana/steps/dialplan/DialRulePlayer.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

namespace {

struct IdleTimer : PlayerTimer {
  void Start(int) override {}
  void Stop() override {}
};

// Twenty rules in the shapes of the shipped plans: short service numbers, classes, local and
// long-distance runs, open-ended international ones.
TVOGSIP FullPlan() {
  TVOGSIP plan;
  plan.ManualCodes = true;
  plan.CityCode = "495";
  const char* const rules[] = {
      "0[1-4]",          "112",         "1[0-9]x", "[2-9]xxxxxx", "8495xxxxxxx", "8499xxxxxxx",
      "8[3-9]xxxxxxxxx", "810x.",       "<8>10x.", "8800xxxxxxx", "[2-9]xx",     "09[0-9]",
      "8xxxxxxxxxx",     "7xxxxxxxxxx", "07x.",    "00x.",        "*21#",        "#31*",
      "<8, 1>xxxxxxxx",  "8[1-9]x.xxxx"};
  const uint8_t kinds[] = {kRuleConst, kRuleLocal, kRuleLong};
  std::size_t next = 0;
  for (const char* rule : rules)
    plan.Rules.Add({.Rule = rule,
                    .Pr_route = kRouteSip,
                    .Sec_route = kRoutePstn,
                    .Rtype = kinds[next++ % std::size(kinds)]});
  return plan;
}

struct Rig {
  IdleTimer ending, more, locked;
  DialRulePlayer player{{ending, more, locked}, {}, {}};
  TVOGSIP plan = FullPlan();
};

void BM_PrepareForAShowing(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.player.Prepare(rig.plan);
    benchmark::DoNotOptimize(rig.player.PreparedCount());
  }
  state.counters["rules"] = static_cast<double>(rig.player.PreparedCount());
}
BENCHMARK(BM_PrepareForAShowing)->Unit(benchmark::kMicrosecond);

void BM_OneKeysLookup(benchmark::State& state) {
  Rig rig;
  rig.player.Prepare(rig.plan);
  for (auto _ : state) {
    rig.player.NumberChanged("8495123456");  // a beginning only: every expression is tried
    benchmark::DoNotOptimize(rig.player.Messages());
  }
}
BENCHMARK(BM_OneKeysLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
