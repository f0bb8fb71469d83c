#include "Ordana/steps/router/AddressLoop.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TextCase.h"

namespace addressloop {

bool Asks(const TPVC& channel) {
  return AsciiUpper(channel.MODE) == "ROUTING" && (AsciiUpper(channel.PC_DNS_STATIC) == "TRUE" ||
                                                   AsciiUpper(channel.WAN_IP_STATIC) == "TRUE");
}

int32_t ShownChannel(int32_t index, const std::vector<std::unique_ptr<TPVC>>& channels) {
  const auto asked = [&](int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(channels.size()) && channels[i] && Asks(*channels[i]);
  };
  if (asked(index)) return index;
  // The loop ends at the first channel it does not ask for, or past the last one.
  if (index > 0 && index <= static_cast<int32_t>(channels.size()) && asked(index - 1))
    return index - 1;
  return index >= 0 && index < static_cast<int32_t>(channels.size()) ? index : -1;
}

}  // namespace addressloop
