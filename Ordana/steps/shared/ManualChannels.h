#pragma once
// What the manual channel editor's pages and decisions share: the channel being edited, the
// keyword comparisons that accept the spellings provider data and the editor use, the ATM
// address check and the identity of a new channel.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DeviceContext;
class TPVC;
class TSetup;

namespace manualchannel {

using ChannelList = std::vector<std::unique_ptr<TPVC>>;

// The channel of list at the current channel index; nullptr when the index is outside the list.
TPVC* Current(const TSetup& state, const ChannelList& list);
// A copy of the current channel, or an empty channel when there is none.
TPVC CurrentOrEmpty(const TSetup& state, const ChannelList& list);
// Keeps the current channel index inside the list (0 for an empty one).
void ClampIndex(TSetup& state, const ChannelList& list);

// The same over the provider database of the step context, for the editor's pages. Channels()
// throws std::logic_error when there is no database; the others see an empty list then.
ChannelList& Channels(const DeviceContext& devices);
TPVC* Current(const TSetup& state, const DeviceContext& devices);
TPVC CurrentOrEmpty(const TSetup& state, const DeviceContext& devices);

// MODE, ENCAPSULATION and similar keywords in any case, blanks and underscores alike.
bool Is(const std::string& value, const char* keyword);
bool IsRouting(const TPVC& channel);
bool IsBridge(const TPVC& channel);

// The editor shows "ENET ENCAP"; the channel keeps the provider database's "ENET_ENCAP".
std::string StoredEncapsulation(const QString& listText);
// The entry of entries that names the stored encapsulation, -1 for none.
int EncapsulationEntry(const QStringList& entries, const std::string& stored);

// A VPI or VCI as a number; nullopt for an empty or non-numeric text.
std::optional<int> AtmNumber(const std::string& text);
constexpr int kVpiMax = 255;
constexpr int kVciMin = 32;
constexpr int kVciMax = 65535;
// Whether the text is a VPI (a number 0 to 255) or a VCI (a number 32 to 65535): the rules of the
// VPI/VCI page and of the channel check alike.
bool VpiFits(const std::string& text);
bool VciFits(const std::string& text);
// The error code of the channel at index: 0 none, 1 VPI not a number in 0..255, 2 VCI not a number
// in 32..65535, 3 another channel has the same VPI and VCI.
int CheckVpiVci(const ChannelList& channels, std::size_t index);

// An ID no channel of the list has: one more than the largest numeric ID, "1" for an empty list.
std::string NewChannelId(const ChannelList& channels);

}  // namespace manualchannel
