#pragma once
// Reverse name look-ups of IPv4 addresses (the host names of a home network) that never hold
// their caller: each look-up runs on a thread of its own, and the caller waits only until its
// deadline or a stop. A look-up still blocked in the resolver at that point is left to finish on
// its own thread; its answer is dropped.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform::inet {

struct ReverseLookupLimits {
  // The longest one look-up may take.
  std::chrono::milliseconds each{3000};
  // The longest all look-ups of one call take together.
  std::chrono::milliseconds all{8000};
  // Look-ups under way at once.
  int parallel = 16;
};

// The name of each address (getnameinfo with NI_NAMEREQD), in the order given; empty where the
// address is no dotted IPv4 address, has no name, or its look-up ran past a limit or a stop.
// stopped (may be empty) is asked every few milliseconds while the call waits: a caller on the
// GUI thread handles its pending events there.
std::vector<std::string> ReverseNames(const std::vector<std::string>& addresses,
                                      const ReverseLookupLimits& limits = {},
                                      const std::function<bool()>& stopped = {});

// One address, bounded by limits.each.
std::string ReverseName(const std::string& address, const ReverseLookupLimits& limits = {},
                        const std::function<bool()>& stopped = {});

}  // namespace platform::inet
