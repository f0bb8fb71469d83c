// The port-forwarding lists and the powerline registration on inputs far past what a device
// holds, where a reader or a write that goes over its list once per entry shows: a lease table of
// 2,000 rows (every MAC looked up among the hosts listed), a NAT server table of 1 MB named from a
// settings file with 1,600 names, the settings file's section of 1,600 names written back, and
// the registration of 2,000 listed adapters. Each should grow with its input, not with its square.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "Platform/win/IniFile.h"
#include "Platform/win/Registry.h"

namespace {

std::string Mac(int i) {
  char text[18];
  std::snprintf(text, sizeof text, "02:00:00:%02x:%02x:%02x", (i >> 16) & 0xff, (i >> 8) & 0xff,
                i & 0xff);
  return text;
}

// A console that answers every line with the same reply.
ListConsole Answering(const std::string& reply) {
  return {.send = [reply](const std::string&, int,
                          const std::string&) -> std::optional<std::string> { return reply; },
          .command = {},
          .log = {}};
}

void BM_AddHosts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    THostList hosts;
    for (int i = 0; i < count; ++i) {
      auto host = std::make_shared<THost>();
      host->Mac = Mac(i);
      hosts.AddHost(host);
    }
    benchmark::DoNotOptimize(hosts.GetCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddHosts)->Arg(500)->Arg(2000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_LeaseTableOfTheNatTableKind(benchmark::State& state) {
  std::string reply =
      "Static DHCP Lease Table\r\n======\r\nNo.     MAC Address       IP Address\r\n";
  for (int i = 0; i < 2000; ++i)
    reply += std::to_string(i % 1000) + "       " + Mac(i) + " 192.168." + std::to_string(i / 250) +
             "." + std::to_string(i % 250 + 1) + "\r\n";
  reply += "======\r\n";
  const ListConsole console = Answering(reply);
  for (auto _ : state) {
    THostList hosts;
    hosts.ReadDhcpTable(1, console);
    benchmark::DoNotOptimize(hosts.GetCount());
  }
}
BENCHMARK(BM_LeaseTableOfTheNatTableKind)->Unit(benchmark::kMillisecond);

// A settings file whose NAT_RULES names the ports 10000 on, one name per port.
void WriteNames(const std::filesystem::path& file, int names) {
  std::vector<std::pair<std::string, std::string>> values;
  for (int n = 1; n <= names; ++n) {
    values.emplace_back("NAME" + std::to_string(n), "app" + std::to_string(n));
    values.emplace_back("PMIN" + std::to_string(n), std::to_string(10000 + n));
    values.emplace_back("PMAX" + std::to_string(n), std::to_string(10000 + n));
  }
  values.emplace_back("COUNT", std::to_string(names));
  platform::win::IniFile(file).ReplaceSection(kNatRulesSection, values);
}

void BM_NatServerTableOfOneMegabyte(benchmark::State& state) {
  QTemporaryDir dir;
  const std::filesystem::path settings = dir.filePath("SETUP.INI").toStdString();
  WriteNames(settings, 1600);
  std::string reply = "NAT server table\r\nIdx     Server IP       Proto   Port Range\r\n";
  for (int i = 0; reply.size() < (1u << 20); ++i)
    reply += "1       192.168.1.2     TCP     " + std::to_string(10000 + i % 60000) + "\r\n";
  reply += "======\r\n";
  const ListConsole console = Answering(reply);
  for (auto _ : state) {
    TServicesList services;
    services.ReadServices(1, console, settings);
    benchmark::DoNotOptimize(services.GetCount());
  }
}
BENCHMARK(BM_NatServerTableOfOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_SaveNatRules(benchmark::State& state) {
  QTemporaryDir dir;
  const std::filesystem::path settings = dir.filePath("SETUP.INI").toStdString();
  TServicesList services;
  for (int n = 1; n <= state.range(0); ++n)
    services.Add(std::make_shared<TService>(TService{"app" + std::to_string(n), TService::Tcp,
                                                     10000 + n, 10000 + n, TService::Custom}));
  for (auto _ : state) services.SaveNatRules(1, settings);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveNatRules)->Arg(400)->Arg(1600)->Complexity()->Unit(benchmark::kMillisecond);

void BM_RegisterAdapters(benchmark::State& state) {
  QTemporaryDir dir;
  platform::win::Registry registry(dir.filePath("registry").toStdString());
  std::vector<std::string> macs;
  for (int i = 0; i < state.range(0); ++i) macs.push_back(Mac(i));
  for (auto _ : state) RegWritePowerlineMacs(macs, registry);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegisterAdapters)->Arg(500)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
