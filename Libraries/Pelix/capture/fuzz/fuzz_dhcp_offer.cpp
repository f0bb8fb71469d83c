/*
 * Fuzz entry for the DHCP path: parses a UDP frame, formats it, reads every payload byte, then
 * runs AcceptDhcpOffer with a default-constructed test and with kMakerFilter.
 */
#include "Libraries/Pelix/capture/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelix;
  using namespace pelix::capture;
  const auto udp = ParseUdpFrame(fuzz::Frame(data, size));
  if (!udp) return 0;
  volatile std::size_t sink = FormatUdpLogLine(*udp).size();
  // Reading each payload byte lets the sanitizers catch a payload span reaching past the input.
  for (auto b : udp->payload) sink = sink + b;
  for (const auto& filter : {MakerPrefixTest{}, fuzz::kMakerFilter})
    if (const auto node = AcceptDhcpOffer(*udp, fuzz::kOwnMac, filter))
      sink = sink + fuzz::Consume(*node);
  return 0;
}
