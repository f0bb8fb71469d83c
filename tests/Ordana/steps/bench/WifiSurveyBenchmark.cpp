// Reading a router's survey of a crowded air: a table of 200 networks (names repeated in other
// letter cases, a tenth ad hoc) parsed into records, and the view the list pages show (sorted by
// level, each name once) made from them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Ordana/steps/shared/WifiSurvey.h"
#include "tests/Ordana/steps/wifi/SurveyTable.h"

namespace {

constexpr int kNetworks = 200;

const std::string& CrowdedAir() {
  static const std::string table = [] {
    std::vector<surveytest::Network> air;
    for (int i = 0; i < kNetworks; ++i) {
      surveytest::Network n;
      n.name = (i % 3 == 0 ? "NET-" : "Net-") + std::to_string(i / 2);
      char mac[18];
      std::snprintf(mac, sizeof mac, "00:11:22:33:%02X:%02X", i / 256, i % 256);
      n.mac = mac;
      n.channel = std::to_string(1 + i % 13);
      n.mode = i % 10 == 0 ? "Ad hoc" : "AP";
      n.security = i % 4 == 0 ? "WPA2-PSK/WPA-PSK" : "WPA2";
      n.signal = std::to_string((i * 37) % 100);
      air.push_back(n);
    }
    return surveytest::Table(air);
  }();
  return table;
}

void ParseSurveyTable(benchmark::State& state) {
  for (auto _ : state) {
    auto networks = wifi::ParseSurveyTable(CrowdedAir(), wifi::AdHoc::LeaveOut);
    benchmark::DoNotOptimize(networks);
  }
  state.SetItemsProcessed(state.iterations() * kNetworks);
}
BENCHMARK(ParseSurveyTable);

void SurveyView(benchmark::State& state) {
  const std::vector<TWLAN> networks = wifi::ParseSurveyTable(CrowdedAir(), wifi::AdHoc::LeaveOut);
  for (auto _ : state) {
    auto view = wifi::SurveyView(networks);
    benchmark::DoNotOptimize(view);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(networks.size()));
}
BENCHMARK(SurveyView);

}  // namespace
