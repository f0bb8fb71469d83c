/*
 * Decide appends one channel with the manual editor's defaults to the provider's channel list and
 * makes it the current channel. It always leads to "ManualRegim". The rebuild and reload flags are
 * set even when the list is already full and nothing is added.
 */
#include "Ordana/steps/router/TSAAddChannel.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr std::size_t kMostChannels = 8;
}

std::string TSAAddChannel::Decide(TSetup& state, const DecisionStores& stores) const {
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  manualchannel::ChannelList& list = stores.Providers().ChannelList;
  // With eight channels the list stays as it is and the current index is unchanged.
  if (list.size() >= kMostChannels) return "ManualRegim";
  const bool first = list.empty();
  auto c = std::make_unique<TPVC>();
  // The command builders find a channel by its ID, so each needs its own.
  c->ID = manualchannel::NewChannelId(list);
  c->SERVICE_NAME = "Any";
  // Only the first channel routes over PPPoE; each later one is added as a bridge over RFC 1483.
  c->MODE = first ? "Routing" : "Bridge";
  c->ENCAPSULATION = first ? "PPPoE" : "RFC 1483";
  c->MULTIPLEX = "LLC";
  c->VPI = "0";
  c->VCI = "32";
  c->WAN_IP_STATIC = "False";
  c->MAX_IDLE_TIME = "300";
  c->NAILED_UP = "True";
  c->NAT = "SUA Only";
  c->LAN_IP = state.CurrentDevice ? state.CurrentDevice->IP : std::string();
  c->LAN_MASK = "255.255.255.0";
  c->LAN_DHCP = "True";
  c->LAN_DHCP_IP_POOL_START_ADDRESS = "192.168.1.33";
  c->LAN_DHCP_IP_POOL_CLIENT_SIZE = "32";
  // Taken before the push, so this is the new channel's 1-based position: with two channels
  // present the third gets "3".
  c->GROUP_ISP = std::to_string(list.size() + 1);
  c->GROUP_USER_PASS = "1";
  c->PC_IP_STATIC = "False";
  c->PC_DNS_STATIC = "False";
  c->MODULATION = "multimode";
  c->PVC_TYPE = 0;
  c->PORT1 = false;
  list.push_back(std::move(c));
  // Points at the channel just pushed, which is now the last one.
  state.CurrentChannelIndex = static_cast<int32_t>(list.size() - 1);
  return "ManualRegim";
}
