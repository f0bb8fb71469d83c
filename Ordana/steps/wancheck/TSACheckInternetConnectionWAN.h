#pragma once
// Ends the Internet set-up of an Ethernet router by finding out what works: whether the WAN cable
// is plugged in, which state the WAN protocol settles in (polled for up to 2 min 30 s), and then
// whether the PC reaches the Internet. Outcomes end in M for a manual set-up, A otherwise. The
// usage report is written after the full ping check, whatever its result.
//
// The console is closed on every outcome. Cancel, exit or the wizard's end stop the check at its
// next wait or ping: the console is closed and no outcome is named.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/InternetCheckAction.h"
#include "Ordana/steps/wancheck/PcPingPlan.h"

class TSACheckInternetConnectionWAN : public InternetCheckActionOn<BlockingConsoleAction> {
 public:
  using InternetCheckActionOn::InternetCheckActionOn;

  int32_t TriesLeft = 5;  // ping tries left
  // The protocol states the replies named, one entry per query, in order.
  std::vector<int> History;

 protected:
  int GaugeSeconds() const override { return 400; }
  int TimeOutMs() const override { return 100000; }
  StepResult Work() override;

 private:
  // Each returns the outcome, or nullopt when the step was asked to stop.
  using Outcome = std::optional<std::string>;
  Outcome PollProtocolState(std::optional<BlockingConsole>& console, const std::string& command);
  // The PC's pings (wancheck::PcPings): their outcome, the usage report written where they ask.
  Outcome CheckByPing(const wancheck::PcPings& pings = wancheck::FullPings());
  // Pings from the PC, wancheck::kPingTries at most within their bound: whether the PC reached
  // the Internet, nullopt when the step was stopped.
  std::optional<bool> PingFromPc(const wancheck::PcPings& pings);
  // One state query and its reply: on a failed send the console is opened again and the command
  // sent once more.
  std::string QueryState(BlockingConsole& console, const std::string& command);
};
