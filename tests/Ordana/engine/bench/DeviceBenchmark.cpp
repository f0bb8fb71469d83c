// Look-ups in the sample model database: FindModel and GetCommand as the steps call them.

#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"

#include "Platform/win/Registry.h"
#include "tests/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

struct SampleDatabase {
  SampleDatabase()
      : registryDir(std::filesystem::temp_directory_path() /
                    ("bench-registry-" + std::to_string(::getpid()))),
        registry(registryDir),
        state("SETUP.INI", std::string(build_paths::kProgramDir) + "/", "/nonexistent-desktop",
              &registry),
        database(state) {
    state.Model = "R-5300";
    state.TargetFirmware = "V2.0(AB.1) | 01/06/2009";
  }
  ~SampleDatabase() { std::filesystem::remove_all(registryDir); }
  std::filesystem::path registryDir;
  platform::win::Registry registry;
  TSetup state;
  TXMLDevice database;
};

// The models in the order a search meets them, the last one near the end of the file.
void FindModel(benchmark::State& state) {
  SampleDatabase sample;
  const char* models[] = {"R-5300", "r-720w", "VRX960N EE", "5301VL", "R-9999"};
  std::size_t i = 0;
  for (auto _ : state) {
    bool found = sample.database.FindModel(models[i++ % std::size(models)]);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(FindModel);

// A command of the newest R-5300 firmware near the end of its table, and one that is missing.
void GetCommand(benchmark::State& state) {
  SampleDatabase sample;
  const std::pair<const char*, const char*> pairs[] = {{"MODULATION", "MODULATION"},
                                                       {"CONST", "C32__pns0"},
                                                       {"NODE_INDEX", "NODE_INDEX"},
                                                       {"WLAN", "ON"}};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [section, key] = pairs[i++ % std::size(pairs)];
    std::string text;
    bool found = sample.database.GetCommand(section, key, text);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(GetCommand);

}  // namespace
