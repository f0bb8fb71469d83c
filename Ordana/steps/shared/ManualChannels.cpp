/*
 * Helpers over the provider database's channel list for the manual channel editor: the current
 * channel is the one at TSetup::CurrentChannelIndex, looked up with a bounds check or clamped into
 * range, and the functions below judge keywords, encapsulation entries, ATM numbers and new IDs
 * from the channels' text fields.
 */
#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/shared/ManualChannels.h"

#include <algorithm>
#include <stdexcept>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

namespace manualchannel {

namespace {
constexpr const char* kEnetEncap = "ENET_ENCAP";
}

TPVC* Current(const TSetup& state, const ChannelList& list) {
  if (state.CurrentChannelIndex < 0 ||
      static_cast<std::size_t>(state.CurrentChannelIndex) >= list.size())
    return nullptr;
  return list[static_cast<std::size_t>(state.CurrentChannelIndex)].get();
}

TPVC CurrentOrEmpty(const TSetup& state, const ChannelList& list) {
  const TPVC* channel = Current(state, list);
  return channel ? *channel : TPVC();
}

void ClampIndex(TSetup& state, const ChannelList& list) {
  const int count = static_cast<int>(list.size());
  // Count 3 and index 7 give 2, index -1 gives 0; an empty list has upper bound max(0, -1) = 0, so
  // the index becomes 0 though no channel is there.
  state.CurrentChannelIndex = std::clamp(state.CurrentChannelIndex, 0, std::max(0, count - 1));
}

ChannelList& Channels(const DeviceContext& devices) { return devices.Providers().ChannelList; }

TPVC* Current(const TSetup& state, const DeviceContext& devices) {
  return Current(state, devices.Providers().ChannelList);
}

TPVC CurrentOrEmpty(const TSetup& state, const DeviceContext& devices) {
  return CurrentOrEmpty(state, devices.Providers().ChannelList);
}

bool Is(const std::string& value, const char* keyword) { return SameKeyword(value, keyword); }
bool IsRouting(const TPVC& channel) { return Is(channel.MODE, "ROUTING"); }
bool IsBridge(const TPVC& channel) { return Is(channel.MODE, "BRIDGE"); }

std::string StoredEncapsulation(const QString& listText) {
  const std::string text = listText.toStdString();
  // Any spelling Is() accepts for ENET_ENCAP is stored as ENET_ENCAP; other text is kept as shown.
  return Is(text, kEnetEncap) ? kEnetEncap : text;
}

int EncapsulationEntry(const QStringList& entries, const std::string& stored) {
  // An exact match is sought through all entries before the loose Is() match, so an exact entry
  // wins over an earlier loose one.
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].toStdString() == stored) return i;
  for (int i = 0; i < entries.size(); ++i)
    if (Is(entries[i].toStdString(), stored.c_str())) return i;
  return -1;
}

std::optional<int> AtmNumber(const std::string& text) {
  // At most nine digits keeps stoi within int, as 999 999 999 is below 2 147 483 647; signs and
  // blanks are refused, so no number is negative.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

bool VpiFits(const std::string& text) {
  const std::optional<int> vpi = AtmNumber(text);
  return vpi && *vpi <= kVpiMax;
}

bool VciFits(const std::string& text) {
  const std::optional<int> vci = AtmNumber(text);
  return vci && *vci >= kVciMin && *vci <= kVciMax;
}

int CheckVpiVci(const ChannelList& channels, std::size_t index) {
  const TPVC& channel = *channels.at(index);
  if (!VpiFits(channel.VPI)) return 1;
  if (!VciFits(channel.VCI)) return 2;
  const std::optional<int> vpi = AtmNumber(channel.VPI);
  const std::optional<int> vci = AtmNumber(channel.VCI);
  // Numbers are compared, not texts: VPI "00" VCI "035" duplicates VPI "0" VCI "35" and gives 3; a
  // channel whose fields do not parse never matches, as this channel's numbers are known valid
  // here.
  for (std::size_t i = 0; i < channels.size(); ++i)
    if (i != index && AtmNumber(channels[i]->VPI) == vpi && AtmNumber(channels[i]->VCI) == vci)
      return 3;
  return 0;
}

std::string NewChannelId(const ChannelList& channels) {
  long long highest = 0;
  for (const auto& c : channels)
    if (const auto id = devicetext::TryParseInt(c->ID)) highest = std::max<long long>(highest, *id);
  return std::to_string(highest + 1);
}

}  // namespace manualchannel
