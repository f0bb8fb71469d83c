/*
 * Builds the PC ping plans. Every state outside 0 to 2 gets no pings, negative or unknown ones as
 * well as 3 to 5, so the caller names the outcome STATUS_<state> for each of them.
 */
#include "Ordana/steps/wancheck/PcPingPlan.h"

namespace wancheck {

PcPings FullPings() {
  return {.boundMs = 120000,
          .firstWaitMs = 10000,
          .waitMs = 10000,
          .reported = true,
          .failure = "PING_ERROR_"};
}

std::optional<PcPings> PingsAfter(int settledState) {
  switch (settledState) {
    case 1:
      return FullPings();
    case 0:
    case 2:
      return PcPings{.boundMs = 60000, .firstWaitMs = 3000, .waitMs = 8000, .failure = "STATUS_0"};
    default:
      return std::nullopt;
  }
}

}  // namespace wancheck
