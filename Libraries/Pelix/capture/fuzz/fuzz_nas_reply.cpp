/*
 * Fuzz entry for the NAS path: FindModelText runs on every input, even one ParseUdpFrame rejects,
 * then AcceptNasReply gets both the parsed UDP frame and the raw bytes under each filter.
 */
#include "Libraries/Pelix/capture/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelix;
  using namespace pelix::capture;
  const auto frame = fuzz::Frame(data, size);
  volatile std::size_t sink = 0;
  // Runs before the UDP parse, so malformed frames still reach the text search.
  if (const auto model = FindModelText(frame)) sink = sink + model->size();
  const auto udp = ParseUdpFrame(frame);
  if (!udp) return 0;
  for (const auto& filter : {MakerPrefixTest{}, fuzz::kMakerFilter})
    if (const auto node = AcceptNasReply(*udp, frame, fuzz::kOwnMac, filter))
      sink = sink + fuzz::Consume(*node);
  return 0;
}
