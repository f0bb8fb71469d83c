/*
 * Decides where the set-up goes once a tariff is chosen. In manual mode it branches by uplink kind
 * first. Otherwise it reloads the tariff named by country, town, provider and tariff only when one
 * of these or a reload flag has changed since the last load. The current tariff's link type then
 * picks the next page. AddDefaultChannel fills the list with a single PPPoE channel for the manual
 * ADSL path and sets both reload flags, so the next automatic pass loads afresh.
 */
#include "Ordana/steps/router/TSALoadChannels.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

StepResult TSALoadChannels::Work() {
  TSetup& state = *Services().setup;
  state.WanIpValid = false;
  // A new set-up: the router's own routes are named again before they are cleared.
  state.RouterRoutesShown.clear();
  const TDevice model = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();

  // Outside manual mode every branch falls through to the tariff load below.
  if (state.WifiUplinkMode) {
    if (state.ManualMode) return StepResult::Outcome("WIFI_MANUAL");
  } else if (model.LINK_TYPE_WAN) {
    if (state.ManualMode) return StepResult::Outcome("ManualWAN");
  } else if (model.LINK_TYPE_ADSL && state.ManualMode) {
    // When Load reports success the saved list goes to its editor; otherwise a single default
    // channel is made.
    if (Devices().Channels().Load()) return StepResult::Outcome("ManualChannelList");
    AddDefaultChannel();
    return StepResult::Outcome("Manual regim");
  }
  // Any empty choice sends the user back to the provider page.
  if (state.Country.isEmpty() || state.Town.isEmpty() || state.Provider.isEmpty() ||
      state.Tariff.isEmpty())
    return StepResult::Outcome("Provider");

  TXMLProvider& provider = Devices().Providers();
  // Coming back here with the same four choices and no flags set keeps the loaded channels and
  // every edit made since.
  const bool unchanged = state.Country == state.LoadedCountry && state.Town == state.LoadedTown &&
                         state.Provider == state.LoadedProvider &&
                         state.Tariff == state.LoadedTariff && !state.RebuildPortGrid &&
                         !state.ReloadChannels;
  if (!unchanged) {
    state.LoadedCountry = state.Country;
    state.LoadedTown = state.Town;
    state.LoadedProvider = state.Provider;
    state.LoadedTariff = state.Tariff;
    platform::xml::XmlElement tariff;
    provider.CurrentTariff =
        platform::xml::XmlElement();  // a tariff no longer listed must not leave the last one
    provider.FindTariff(state.Country, state.Town, state.Provider, state.Tariff, tariff);
    // A tariff that is not found, or that has no LINK_TYPE, gives an empty type, so nothing is
    // loaded here.
    const std::string type =
        tariff ? devicetext::AttributeOrEmpty(tariff, "LINK_TYPE") : std::string();
    if (type == "ADSL") {
      provider.LoadChannels(tariff);
      provider.BuildGroups(false);
    } else if (type == "WAN") {
      provider.ReadWanParams(tariff);
    } else if (type == "WIFI") {
      provider.ReadWifiUplink(tariff);
    }
    // The load is taken; only the port grid still has to follow it. Left set, every later pass
    // would load again and drop what the user changed on the following pages.
    state.ReloadChannels = false;
  }

  // The branch reads the provider's current tariff, so a pass without a reload branches on what
  // the last load left.
  const platform::xml::XmlElement& current = provider.CurrentTariff;
  const std::string type =
      current ? devicetext::AttributeOrEmpty(current, "LINK_TYPE") : std::string();
  if (type == "ADSL" && !provider.ChannelList.empty()) {
    // The PVC decision and the address loop start from the first channel.
    state.CurrentChannelIndex = 0;
    return StepResult::Outcome("AlgorithmIsNeedPVC");
  }
  if (type == "WAN") return StepResult::Outcome("StaticRoute");
  if (type == "WIFI") return StepResult::Outcome("WIFI_AUTO");
  return StepResult::Outcome("NotChannels");
}

void TSALoadChannels::AddDefaultChannel() {
  TSetup& state = *Services().setup;
  // Both flags make the next automatic pass reload the tariff, replacing this channel.
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  auto& list = Devices().Providers().ChannelList;
  list.clear();
  // The one channel is the current one, whatever an earlier pass left the index at.
  state.CurrentChannelIndex = 0;
  auto c = std::make_unique<TPVC>();
  c->ID = "1";
  c->PVC_NAME = Services().languageText("PVC_NAME_LANG").toStdString();
  c->PVC_TYPE = 0;
  c->PORT1 = false;
  c->SERVICE_NAME = "Any";
  c->MODE = "Routing";
  c->ENCAPSULATION = "PPPoE";
  c->MULTIPLEX = "LLC";
  c->VPI = "0";
  c->VCI = "32";
  c->WAN_IP_STATIC = "False";
  c->MAX_IDLE_TIME = "300";
  c->NAILED_UP = "False";
  c->NAT = "SUA Only";
  c->MTU = 0;
  // The LAN address is the found device's own, and empty when there is no device.
  c->LAN_IP = state.CurrentDevice ? state.CurrentDevice->IP : std::string();
  c->LAN_MASK = "255.255.255.0";
  c->LAN_DHCP = "True";
  c->LAN_DHCP_IP_POOL_START_ADDRESS = "192.168.1.33";
  c->LAN_DHCP_IP_POOL_CLIENT_SIZE = "32";
  c->GROUP_ISP = "1";
  c->GROUP_USER_PASS = "1";
  c->PC_IP_STATIC = "True";
  c->PC_DNS_STATIC = "True";
  c->MODULATION = "multimode";
  list.push_back(std::move(c));
}
