// The reader of a NAT server set listing on replies of 1 MB, in the shapes that cost most: a
// great many inactive entries (every one read, none kept), one long line after the table's
// rule, and nothing but line feeds after it. Each reading is one pass by offsets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Ordana/steps/portforwarding/RuleReplies.h"

namespace {

constexpr std::size_t kReplySize = 1 << 20;

const std::string kHead =
    "Server Set: 1 Name: default\r\nNo. Rule Name            Start Port-End Port Server IP\r\n"
    "--- -------------------- ------------------- ---------------\r\n";

std::string InactiveEntries() {
  std::string reply = kHead;
  for (int i = 1; reply.size() < kReplySize; ++i) {
    char entry[160];
    std::snprintf(entry, sizeof entry,
                  "%3d r%-19d %d-%d         192.168.1.%d\r\n    No     TCP\r\n", i % 1000,
                  i % 100000, 1000 + i % 60000, 1000 + i % 60000, i % 250 + 1);
    reply += entry;
  }
  return reply;
}

std::string OneLongLine() { return kHead + std::string(kReplySize, 'x'); }

std::string LineFeeds() { return kHead + std::string(kReplySize, '\n'); }

void Read(benchmark::State& state, const std::string& reply) {
  for (auto _ : state) {
    auto entries = portforwarding::ParseNatSet(reply, {});
    benchmark::DoNotOptimize(entries);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(reply.size()));
}

void BM_NatSetInactiveEntries(benchmark::State& state) { Read(state, InactiveEntries()); }
void BM_NatSetOneLongLine(benchmark::State& state) { Read(state, OneLongLine()); }
void BM_NatSetLineFeeds(benchmark::State& state) { Read(state, LineFeeds()); }

BENCHMARK(BM_NatSetInactiveEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NatSetOneLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NatSetLineFeeds)->Unit(benchmark::kMillisecond);

}  // namespace
