/*
 * Fuzz entry for the ARP path: parses the input as a frame, formats its log line, then runs
 * AcceptArpAnswer once with a default-constructed test and once with kMakerFilter.
 */
#include "Libraries/Pelix/capture/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelix;
  using namespace pelix::capture;
  const auto arp = ParseArpFrame(fuzz::Frame(data, size));
  if (!arp) return 0;
  // The volatile sink keeps each result read, so the compiler cannot drop the work being fuzzed.
  volatile std::size_t sink = FormatArpLogLine(*arp).size();
  for (const auto& filter : {MakerPrefixTest{}, fuzz::kMakerFilter})
    if (const auto node = AcceptArpAnswer(*arp, fuzz::kOwnMac, filter))
      sink = sink + fuzz::Consume(*node);
  return 0;
}
