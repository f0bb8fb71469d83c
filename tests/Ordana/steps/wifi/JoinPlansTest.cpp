// The plans of a router that joins a Wi-Fi network, rendered through a model's commands: the
// uplink's link by security and address, the gateway's lines, and the clone command that takes
// the router back to its own WAN MAC.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/JoinPlans.h"

namespace joinplanstest {

// The commands of the test's router R-7260 (wifi/data).
const std::map<std::string, std::string> kCommands = {
    {"WLAN_AP/PRECOM", "sys opmode <NUM_OPERATION>"},
    {"WLAN_COM1/WLAN_BAND", "wlan band <BAND>"},
    {"WLAN_COM1/WLAN_ESSID", "wlan essid <SSID>"},
    {"WLAN_COM1/WLAN_SEC_NO", "wlan security none"},
    {"WLAN_COM1/WLAN_SEC_WEP64", "wlan security wep64 <KEY>"},
    {"WLAN_COM1/WLAN_SEC_WPA2", "wlan security wpa2 <KEY>"},
    {"WAN_CLONE/WAN_CLONE", "wan clone"},
    {"WAN_CLONE/SYS_OPERATION_0", "sys opmode 0"},
    {"WLAN_COM2/WLAN_STATIC", "wan ip static <WAN_IP> <WAN_MASK> <WAN_GATE>"},
    {"WLAN_GATE/CHID", "wlan gate channel <CHANNEL_ID>"},
    {"WLAN_GATE/ON", "wlan gate on"}};

// Looks up "section/key" in the table, so ("WLAN_GATE", "CHID") gives "wlan gate channel
// <CHANNEL_ID>"; a pair the table lacks gives nullopt rather than an empty string, which is how a
// model without a command shows.
std::optional<std::string> Command(const std::string& section, const std::string& key) {
  const auto found = kCommands.find(section + "/" + key);
  if (found == kCommands.end()) return std::nullopt;
  return found->second;
}

// Band 1 renders as "wlan band g" and channel 11 shows up in the gateway's channel line of the
// expected output.
TWLAN Network(uint8_t security, const std::string& key) {
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Band = 1;
  network.Channel = 11;
  network.Security = security;
  network.Key = key;
  return network;
}

// One link case: the network's security code and key, whether the WAN address is fixed, and the
// exact lines expected in order.
struct LinkCase {
  const char* name;
  uint8_t security;
  std::string key;
  bool fixedAddress;
  std::vector<std::string> lines;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkPlan : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkPlan, JoinsTheNetworkAsAClientOnTheRoutersOwnMac) {
  const LinkCase& c = GetParam();
  TSetup state;
  // Only this flag decides whether the "wan ip static" line is rendered; the address fields are
  // filled in every case but appear only when it is set.
  state.WanIpSettings.Static = c.fixedAddress;
  state.WanIpSettings.Ip = "10.1.2.7";
  state.WanIpSettings.Mask = "255.255.255.0";
  state.WanIpSettings.Gate = "10.1.2.1";
  // The link plan is rendered through WithFactoryClone(Command), so the clone line carries the
  // factory MAC "000000000000" and not the bare "wan clone".
  const wan::WanPlan plan = joinplans::LinkPlan(state, Network(c.security, c.key));
  EXPECT_EQ(wan::RenderWanPlan(plan, joinplans::WithFactoryClone(Command)).lines, c.lines);
}

// In these cases, security 5 renders as wpa2, 1 as wep64 and 0 as none, while 6 has no line at
// all; the clone line always comes after the security line and before the static address.
INSTANTIATE_TEST_SUITE_P(
    Networks, LinkPlan,
    ::testing::Values(LinkCase{"Wpa2Dynamic",
                               5,
                               "Ab$cd1234",
                               false,
                               {"sys opmode 1", "wlan band g", "wlan essid ExampleNet",
                                "wlan security wpa2 Ab$cd1234", "wan clone 000000000000"}},
                      LinkCase{"OpenWithAFixedAddress",
                               0,
                               "",
                               true,
                               {"sys opmode 1", "wlan band g", "wlan essid ExampleNet",
                                "wlan security none", "wan clone 000000000000",
                                "wan ip static 10.1.2.7 255.255.255.0 10.1.2.1"}},
                      LinkCase{"ShortWepKey",
                               1,
                               "abcde",
                               false,
                               {"sys opmode 1", "wlan band g", "wlan essid ExampleNet",
                                "wlan security wep64 abcde", "wan clone 000000000000"}},
                      // A security the router has no line for sends none; the name still goes.
                      LinkCase{"OtherSecurity",
                               6,
                               "",
                               false,
                               {"sys opmode 1", "wlan band g", "wlan essid ExampleNet",
                                "wan clone 000000000000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// This is rendered through the plain Command, so no clone line appears; the plan switches to
// opmode 0, has no band line, and takes channel 11 from the joined network.
TEST(GatePlan, AddsTheRoutersNetworkOnTheChannelOfTheOneJoined) {
  const wan::WanPlan plan = joinplans::GatePlan(Network(5, "Ab$cd1234"));
  EXPECT_EQ(wan::RenderWanPlan(plan, Command).lines,
            (std::vector<std::string>{"sys opmode 0", "wlan essid ExampleNet",
                                      "wlan security wpa2 Ab$cd1234", "wlan gate channel 11",
                                      "wlan gate on"}));
}

// Only the clone command takes the factory MAC; a command the model lacks stays missing.
TEST(FactoryClone, GoesOnlyBehindTheCloneCommand) {
  const wan::CommandLookup lookup = joinplans::WithFactoryClone(Command);
  // Only the WAN_CLONE/WAN_CLONE key gets the factory MAC appended to the model's command.
  EXPECT_EQ(lookup("WAN_CLONE", "WAN_CLONE"), std::optional<std::string>("wan clone 000000000000"));
  // Another key in the same section passes through unchanged.
  EXPECT_EQ(lookup("WAN_CLONE", "SYS_OPERATION_0"), std::optional<std::string>("sys opmode 0"));
  // The lookup leaves placeholders as they stand; filling them is the renderer's job.
  EXPECT_EQ(lookup("WLAN_GATE", "CHID"),
            std::optional<std::string>("wlan gate channel <CHANNEL_ID>"));
  // A lookup that finds nothing still gives nullopt for the clone key, so the MAC is never added
  // to an empty command.
  EXPECT_EQ(joinplans::WithFactoryClone([](const std::string&, const std::string&) {
              return std::optional<std::string>();
            })("WAN_CLONE", "WAN_CLONE"),
            std::nullopt);
}

}  // namespace joinplanstest
