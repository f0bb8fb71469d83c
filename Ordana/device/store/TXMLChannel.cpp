/*
 * Saves and restores the channel list held in TXMLProvider, together with parts of the wizard
 * state, in a Channels.xml file. Save walks kChannelAttributes for each channel and takes each
 * value from one of three places: a special case for the non-string fields, the state through
 * kFromState, or the channel through kChannelStrings. Load reads the same names back through
 * kChannelStrings plus the three typed fields, and it replaces providers_.ChannelList. After a
 * successful load, the LAN settings are copied from the first routing channel, the same way
 * TXMLProvider::ReadChannels does after a tariff is read.
 */
#include "Ordana/device/store/TXMLChannel.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TextCase.h"

#include <filesystem>
#include <map>

using namespace devicetext;

// Global instance; it starts null and nothing in this file sets it.
TXMLChannel* XMLChannel = nullptr;

namespace {

// Attribute names in the order they are written.
const char* const kChannelAttributes[] = {"PVC_NAME",
                                          "ID",
                                          "PVC_TYPE",
                                          "PORT1",
                                          "SERVICE_NAME",
                                          "MODE",
                                          "ENCAPSULATION",
                                          "MULTIPLEX",
                                          "VPI",
                                          "VCI",
                                          "WAN_IP_STATIC",
                                          "WAN_IP",
                                          "WAN_MASK",
                                          "WAN_ENET_ENCAP_GATE",
                                          "MAX_IDLE_TIME",
                                          "NAILED_UP",
                                          "NAT",
                                          "MTU",
                                          "LAN_IP",
                                          "LAN_MASK",
                                          "LAN_DHCP",
                                          "LAN_DHCP_IP_POOL_START_ADDRESS",
                                          "LAN_DHCP_IP_POOL_CLIENT_SIZE",
                                          "LAN_DHCP_DNS1",
                                          "LAN_DHCP_DNS2",
                                          "GROUP_ISP",
                                          "GROUP_USER_PASS",
                                          "PC_IP_STATIC",
                                          "PC_IP",
                                          "PC_MASK",
                                          "PC_GATE",
                                          "PC_DNS_STATIC",
                                          "PC_DNS1",
                                          "PC_DNS2",
                                          "CUR_LOGIN",
                                          "CUR_PASS",
                                          "MODULATION"};

// The string fields that go to and come from the channel itself.
const std::pair<const char*, std::string TPVC::*> kChannelStrings[] = {
    {"PVC_NAME", &TPVC::PVC_NAME},
    {"ID", &TPVC::ID},
    {"SERVICE_NAME", &TPVC::SERVICE_NAME},
    {"MODE", &TPVC::MODE},
    {"ENCAPSULATION", &TPVC::ENCAPSULATION},
    {"MULTIPLEX", &TPVC::MULTIPLEX},
    {"VPI", &TPVC::VPI},
    {"VCI", &TPVC::VCI},
    {"WAN_IP_STATIC", &TPVC::WAN_IP_STATIC},
    {"WAN_IP", &TPVC::WAN_IP},
    {"WAN_MASK", &TPVC::WAN_MASK},
    {"WAN_ENET_ENCAP_GATE", &TPVC::WAN_ENET_ENCAP_GATE},
    {"MAX_IDLE_TIME", &TPVC::MAX_IDLE_TIME},
    {"NAILED_UP", &TPVC::NAILED_UP},
    {"NAT", &TPVC::NAT},
    {"LAN_IP", &TPVC::LAN_IP},
    {"LAN_MASK", &TPVC::LAN_MASK},
    {"LAN_DHCP", &TPVC::LAN_DHCP},
    {"LAN_DHCP_IP_POOL_START_ADDRESS", &TPVC::LAN_DHCP_IP_POOL_START_ADDRESS},
    {"LAN_DHCP_IP_POOL_CLIENT_SIZE", &TPVC::LAN_DHCP_IP_POOL_CLIENT_SIZE},
    {"LAN_DHCP_DNS1", &TPVC::LAN_DHCP_DNS1},
    {"LAN_DHCP_DNS2", &TPVC::LAN_DHCP_DNS2},
    {"GROUP_ISP", &TPVC::GROUP_ISP},
    {"GROUP_USER_PASS", &TPVC::GROUP_USER_PASS},
    {"PC_IP_STATIC", &TPVC::PC_IP_STATIC},
    {"PC_IP", &TPVC::PC_IP},
    {"PC_MASK", &TPVC::PC_MASK},
    {"PC_GATE", &TPVC::PC_GATE},
    {"PC_DNS_STATIC", &TPVC::PC_DNS_STATIC},
    {"PC_DNS1", &TPVC::PC_DNS1},
    {"PC_DNS2", &TPVC::PC_DNS2},
    {"MODULATION", &TPVC::MODULATION}};

// The attributes written from the wizard state rather than the channel.
const std::map<std::string, std::string TSetup::*> kFromState = {
    {"LAN_IP", &TSetup::LanIp},
    {"LAN_MASK", &TSetup::LanMask},
    {"LAN_DHCP", &TSetup::LanDhcp},
    {"LAN_DHCP_IP_POOL_START_ADDRESS", &TSetup::DhcpPoolStart},
    {"LAN_DHCP_IP_POOL_CLIENT_SIZE", &TSetup::DhcpPoolSize},
    {"PC_DNS_STATIC", &TSetup::PcDnsStatic},
    {"PC_DNS1", &TSetup::Dns1},
    {"PC_DNS2", &TSetup::Dns2},
    {"CUR_LOGIN", &TSetup::ChannelLogin},
    {"CUR_PASS", &TSetup::ChannelPassword},
    {"MODULATION", &TSetup::Modulation}};

}  // namespace

TXMLChannel::TXMLChannel(TSetup& state, TXMLProvider& providers)
    : state_(state), providers_(providers) {}

// ProgramDir is joined by plain concatenation, so it must end with a separator: "/opt/app/" gives
// "/opt/app/Channels.xml".
std::string TXMLChannel::FileName() const { return state_.ProgramDir + "Channels.xml"; }

void TXMLChannel::Save(bool deleteOnly) {
  // With deleteOnly the file is removed and nothing is written; the error_code overload of remove
  // reports a missing file through ignored rather than throwing.
  if (deleteOnly) {
    std::error_code ignored;
    std::filesystem::remove(FileName(), ignored);
    return;
  }
  platform::xml::XmlDocument doc;
  auto root = doc.CreateRoot(Encode("Channels"));
  for (const auto& channel : providers_.ChannelList) {
    // Each channel becomes one Channel element whose value is its ID, with attributes in
    // kChannelAttributes order.
    auto e = root.AddChild(Encode("Channel"), Encode(channel->ID));
    for (const char* name : kChannelAttributes) {
      const std::string n = name;
      std::string value;
      // The order of the tests matters. PVC_TYPE, PORT1 and MTU are handled first, then
      // kFromState, and only then kChannelStrings, so LAN_IP and the other names listed in both
      // tables are written from the state and never from the channel. PORT1 true is written as
      // "-1" and false as "0".
      if (n == "PVC_TYPE")
        value = std::to_string(channel->PVC_TYPE);
      else if (n == "PORT1")
        value = channel->PORT1 ? "-1" : "0";
      else if (n == "MTU")
        value = std::to_string(channel->MTU);
      else if (const auto fromState = kFromState.find(n); fromState != kFromState.end())
        value = state_.*(fromState->second);
      else
        for (const auto& [field, member] : kChannelStrings)
          if (n == field) value = (*channel).*member;
      e.SetAttribute(Encode(name), Encode(value));
    }
  }
  // A single Provider element follows the channels and carries the four chosen names; Load
  // recognises it by element name, so its position in the file does not matter.
  auto provider = root.AddChild(Encode("Provider"), "");
  provider.SetAttribute(Encode("COUNTRY"), Encode(state_.Country.toStdString()));
  provider.SetAttribute(Encode("TOWN"), Encode(state_.Town.toStdString()));
  provider.SetAttribute(Encode("PROVIDER"), Encode(state_.Provider.toStdString()));
  provider.SetAttribute(Encode("TARIF"), Encode(state_.Tariff.toStdString()));
  doc.SaveToFile(FileName(), 0600);
}

bool TXMLChannel::Load() {
  // With no file, Load returns before touching anything, so the channels and state already held
  // stay as they were.
  if (!std::filesystem::exists(FileName())) return false;
  // The flags are set before parsing, so they stay set even when LoadFile or a conversion fails
  // below.
  state_.RebuildPortGrid = true;
  state_.ReloadChannels = true;
  Document = platform::xml::XmlDocument::LoadFile(FileName());
  // The list is cleared only after LoadFile has succeeded, so a malformed file that throws from
  // LoadFile leaves the old channels in place.
  providers_.ChannelList.clear();
  try {
    for (const auto& e : Document.Root().Children()) {
      const std::string name = ElementName(e);
      if (name == "Channel") {
        auto c = std::make_unique<TPVC>();
        // Missing string attributes read as empty. Only PVC_TYPE, MTU and PORT1 are required and
        // parsed here.
        for (const auto& [field, member] : kChannelStrings)
          (*c).*member = AttributeOrEmpty(e, field);
        const int type = ParseInt(RequiredAttribute(e, "PVC_TYPE"), "PVC_TYPE");
        // PVC_TYPE is stored in a uint8_t, so only 0 to 255 is accepted; 256 would otherwise wrap
        // to 0.
        if (type < 0 || type > 255) throw ConversionError("PVC_TYPE out of range");
        c->PVC_TYPE = static_cast<uint8_t>(type);
        c->MTU = ParseInt(RequiredAttribute(e, "MTU"), "MTU");
        c->PORT1 = ParseBool(RequiredAttribute(e, "PORT1"), "PORT1");
        // Every channel overwrites the login and password, so the last channel's values are kept.
        // Save writes the same state values to every channel, so the channels normally agree.
        state_.ChannelLogin = AttributeOrEmpty(e, "CUR_LOGIN");
        state_.ChannelPassword = AttributeOrEmpty(e, "CUR_PASS");
        providers_.ChannelList.push_back(std::move(c));
      } else if (name == "Provider") {
        // Missing provider names become empty strings in the state.
        state_.Country = QString::fromStdString(AttributeOrEmpty(e, "COUNTRY"));
        state_.Town = QString::fromStdString(AttributeOrEmpty(e, "TOWN"));
        state_.Provider = QString::fromStdString(AttributeOrEmpty(e, "PROVIDER"));
        state_.Tariff = QString::fromStdString(AttributeOrEmpty(e, "TARIF"));
      }
    }
  } catch (const ConversionError&) {
    Document = platform::xml::XmlDocument();
    std::error_code ignored;
    std::filesystem::remove(FileName(), ignored);
    return false;
  }
  // Only the first channel whose MODE is "routing", in any letter case, supplies the LAN settings.
  // With no routing channel the state keeps its previous LAN values. Because Save wrote LAN_IP and
  // the related fields from the state for every channel, this copies the saved state values back.
  for (const auto& c : providers_.ChannelList)
    if (AsciiUpper(c->MODE) == "ROUTING") {
      TXMLProvider::TakeLanSettings(*c, state_);
      break;
    }
  // The parsed document is released once read; everything needed now lives in ChannelList and the
  // state.
  Document = platform::xml::XmlDocument();
  return true;
}
