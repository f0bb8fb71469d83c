// The readers of device replies on replies of 1 MB, each in the shapes that cost most: one long
// line full of what the reader looks for, a great many short lines, a rule or header followed by
// nothing but line feeds. Besides the time, each case reports the most memory one reading held
// at once beyond what was in use before it ("peak_bytes"), and that as a share of the reply
// ("peak_per_reply"), counted by the allocator below.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/router/TSADiag.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/wifi/DeviceWifiReplies.h"
#include "Ordana/steps/shared/WifiSurvey.h"
#include "tests/Ordana/steps/wifi/SurveyTable.h"

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  const std::size_t now = inUse += malloc_usable_size(block);
  for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return block;
}

void Release(void* block) {
  if (!block) return;
  inUse -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

constexpr std::size_t kReply = 1 << 20;

// Repeats piece up to 1 MB, between head and tail.
std::string Reply(const std::string& head, const std::string& piece, const std::string& tail = {}) {
  std::string text = head;
  while (text.size() + piece.size() + tail.size() <= kReply) text += piece;
  return text + tail;
}

// Times the reader and reports the memory one reading of the reply held at its most.
void Measure(benchmark::State& state, const std::string& reply,
             const std::function<void(const std::string&)>& read) {
  const std::size_t before = inUse;
  peak = before;
  read(reply);
  const double held = static_cast<double>(peak - before);
  for (auto _ : state) read(reply);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
  state.counters["peak_bytes"] = held;
  state.counters["peak_per_reply"] = held / static_cast<double>(reply.size());
}

struct Case {
  const char* name;
  std::function<std::string()> reply;
  std::function<void(const std::string&)> read;
};

template <typename Result>
std::function<void(const std::string&)> Reader(Result (*read)(const std::string&)) {
  return [read](const std::string& reply) { benchmark::DoNotOptimize(read(reply)); };
}

std::function<void(const std::string&)> SurveyTable() {
  return [](const std::string& reply) {
    benchmark::DoNotOptimize(wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep));
  };
}

const std::string kRule = "------------------";

const Case kCases[] = {
    // The keys a Wi-Fi reply shows, and the log's masking of secret values.
    {"KeysShownOneLine", [] { return Reply("", "Pre-shared key = k3y-value "); },
     Reader(devicewifi::KeysShown)},
    {"KeysShownManyLines", [] { return Reply("", "Key1                      = wep-key-01\r\n"); },
     Reader(devicewifi::KeysShown)},
    {"MaskSecretValuesOneLine", [] { return Reply("", "key key key password pin "); },
     Reader(MaskSecretValues)},
    {"ReplyLogTextLineBreaks", [] { return Reply("", "\n\x1b"); },
     [](const std::string& r) { benchmark::DoNotOptimize(ReplyLogText(r)); }},
    // The other Wi-Fi replies of a device.
    {"StatusReplyOneLine",
     [] { return Reply("Wireless : On\r\nSecurity: WPA2-PSK\r\n", "ASCII key :"); },
     Reader(devicewifi::ReadStatusReply)},
    {"WcfgSecurityOneLine",
     [] { return Reply("Security Mode             = wpa2psk\r\n", "Pre-shared key"); },
     Reader(devicewifi::WcfgSecurity)},
    {"ChannelSurveyLineFeeds", [] { return Reply(kRule + "\n", "\n", "6  70%\n"); },
     Reader(devicewifi::ParseSurvey)},
    {"ChannelSurveyRows",
     [] {
       return Reply(kRule + "\r\n",
                    " 1  Neighbour-A           00:1a:2b:3c:4d:01   1     70%  WPA2-PSK\r\n");
     },
     Reader(devicewifi::ParseSurvey)},
    // The uplink's survey table: line feeds alone, rows, rows whose names a line end cuts in
    // two (the first line without a MAC), and one line of colons.
    {"SurveyTableLineFeeds", [] { return Reply(surveytest::Header(), "\n", "\r\n"); },
     SurveyTable()},
    {"SurveyTableRows",
     [] { return Reply(surveytest::Header(), surveytest::Row(1, {.name = "Net"})); },
     SurveyTable()},
    {"SurveyTableNamesWithLineEnds",
     [] { return Reply(surveytest::Header(), surveytest::Row(1, {.name = "Cut\r\nName"})); },
     SurveyTable()},
    {"SurveyTableOneLine",
     [] { return Reply(surveytest::Header() + "1   ", "Net 00:11:", "\r\n"); }, SurveyTable()},
    // The powerline adapters a diagnosis lists: many rows, and line feeds up to a last ":".
    {"PowerlineListRows",
     [] { return Reply("hdr\r\n=========\r\n", "00:11:22:33:44:55 adapter\r\n"); },
     Reader(TSADiag::ParsePowerlineList)},
    {"PowerlineListLineFeeds", [] { return Reply("=========\n", "\n", ":"); },
     Reader(TSADiag::ParsePowerlineList)},
    // The same listings read by the powerline steps, and a stored network password after a
    // megabyte of echo.
    {"AdapterListRows",
     [] { return Reply("hdr\r\n=========\r\n", "00:11:22:33:44:55 adapter\r\n"); },
     [](const std::string& r) {
       std::vector<std::string> list;
       benchmark::DoNotOptimize(powerline::ParseAdapterList(r, list));
       benchmark::DoNotOptimize(list);
     }},
    {"AdapterListLineFeeds", [] { return Reply("=========\n", "\n", ":"); },
     [](const std::string& r) {
       std::vector<std::string> list;
       benchmark::DoNotOptimize(powerline::ParseAdapterList(r, list));
       benchmark::DoNotOptimize(list);
     }},
    {"NmkAfterEcho",
     [] { return Reply("", "ErrCode=0 ", "NPW stored in flash=Kvartira-7731\r\n"); },
     [](const std::string& r) { benchmark::DoNotOptimize(powerline::ParseNmkReply(r)); }},
    // The router's routing table.
    {"DefaultGateOneLine", [] { return Reply("", "UG "); }, Reader(wan::ParseDefaultGate)},
    {"DefaultGateManyRoutes",
     [] {
       return Reply("", "0.0.0.0         10.20.30.1      0.0.0.0         UG    0  0  0 eth1\r\n");
     },
     Reader(wan::ParseDefaultGate)},
    {"LastRouteLineAndListedRoutes",
     [] { return Reply("", "10.0.0.0 0.0.0.0 255.0.0.0 U br0 eth1\r\n"); },
     [](const std::string& r) {
       benchmark::DoNotOptimize(wan::LastRouteLine(r));
       benchmark::DoNotOptimize(wan::ListsRoutes(r, wan::kRouterLan, wan::kRouterWan));
     }},
};

const bool registered = [] {
  for (const Case& c : kCases)
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) {
      Measure(state, c.reply(), c.read);
    })->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
