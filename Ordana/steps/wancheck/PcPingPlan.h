#pragma once
// The PC's pings that end the WAN check of an Ethernet router, chosen by the state the WAN
// protocol settled on: the full check where the connection works (or its state is not watched),
// a short one where the router shows no connection yet, none where the state names the outcome.

#include <optional>
#include <string>

namespace wancheck {

// Tries at most, each within the pings' bound.
inline constexpr int kPingTries = 5;

struct PcPings {
  // The bound on all tries, the wait before the first and the one before each try.
  int boundMs = 0;
  int firstWaitMs = 0;
  int waitMs = 0;
  // The usage report is written after these pings, whatever they show.
  bool reported = false;
  // The outcome, M or A added, when the PC does not reach the Internet.
  std::string failure;
};

// The full check: within 2 min, 10 s before the first try and before each, the usage report
// written, PING_ERROR_ on failure.
PcPings FullPings();
// The pings a settled state asks for: the full check for 1 (connected); the short one for 0 and 2
// (within 1 min, 3 s before the first try, 8 s before each, no report, STATUS_0 on failure);
// none for 3 to 5, which name the outcome STATUS_<state> themselves.
std::optional<PcPings> PingsAfter(int settledState);

}  // namespace wancheck
