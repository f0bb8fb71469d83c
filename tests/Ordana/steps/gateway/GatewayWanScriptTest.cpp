// The gateway Internet set-up's readers and its script apart from the session: the spoofed MAC,
// the provider's gateway in the route list, the script by connection type, addressing and mode
// over a model of the test's own, and the values that go onto their lines as typed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"

namespace gateway_wan_script_test {

using namespace gatewaywan;
// The gateway's Internet check has a kEthernet of its own, which a neighbouring test brings in.
using gatewaywan::kEthernet;

// ---- The replies ----

TEST(SpoofMac, IsReadOnlyWhileCloningIsOn) {
  // Each case pairs a raw gateway reply with the MAC expected back; nullopt stands for cloning
  // switched off, a reply without the MAC line, or a reply that is no status at all.
  struct Case {
    const char* reply;
    std::optional<std::string> mac;
  };
  // The braced list makes the loop run over an std::initializer_list<Case>, and the reply streamed
  // after EXPECT_EQ names the case that failed.
  for (const Case& c : {
           // The address stops at the line break, so the trailing prompt is not read into it; the
           // third case shows that a reply ending right after the MAC still yields it.
           Case{"Spoofmac active: yes\r\nCurrent spoof mac: 00:1a:2b:3c:4d:5e\r\nras> ",
                "00:1a:2b:3c:4d:5e"},
           // The character after the label is skipped whatever it is.
           Case{"Spoofmac active: yes\r\nCurrent spoof mac:\t00-1A-2B-3C-4D-5E\n",
                "00-1A-2B-3C-4D-5E"},
           Case{"Spoofmac active: yes\r\nCurrent spoof mac: 001A2B3C4D5E", "001A2B3C4D5E"},
           Case{"Spoofmac active: no\r\nCurrent spoof mac: 00:1a:2b:3c:4d:5e\r\n", std::nullopt},
           Case{"Spoofmac active: yes\r\n", std::nullopt},
           Case{"Invalid command", std::nullopt},
       })
    EXPECT_EQ(ReadSpoofMac(c.reply), c.mac) << c.reply;
}

TEST(RouteGate, IsTheAddressBehindTheWanPortOfTheDefaultRoute) {
  struct Case {
    const char* list;
    std::optional<std::string> gate;
  };
  for (const Case& c : {
           Case{"Dest  FF Len Interface  Gateway\r\n"
                "default         00 0   enet1      10.20.0.1       2      041b\r\n",
                "10.20.0.1"},
           // The first "default" counts, and the first enet1 after it.
           Case{"10.1.0.0 00 16 enet1 10.9.9.9\r\ndefault 00 0 enet1\t\t10.20.0.1\r\n"
                "default 00 0 enet1 10.30.0.1\r\n",
                "10.20.0.1"},
           Case{"default 00 0 enet1 10.20.0.1", "10.20.0.1"},
           Case{"default 00 0 enet1 0.0.0.0 2 041b\r\n", std::nullopt},
           Case{"default 00 0 br0 192.168.1.1\r\n", std::nullopt},
           Case{"10.20.0.0 00 24 enet1 10.20.0.5\r\n", std::nullopt},
           Case{"default 00 0 enet1 ---\r\n", std::nullopt},
           Case{"default 00 0 enet1", std::nullopt},
           Case{"", std::nullopt},
       })
    EXPECT_EQ(ParseRouteGate(c.list), c.gate) << c.list;
}

// ---- The script ----

// The model's texts: the relay and the third automatic DNS line left empty, as a model may have
// them; the password's text carries a placeholder of its own, which goes.
const std::map<std::string, std::string>& ModelTexts() {
  // Built once on first call and returned by reference; the keys are "section/key" in the form
  // Lookup builds. An empty value stands for a command the model leaves blank, which RenderScript
  // drops without naming it as missing.
  static const std::map<std::string, std::string> texts = {
      {"DNS/LAN_RELAY0", "ip dns relay on$ip dns relay save"},
      {"DNS/LAN_RELAY1", ""},
      {"DNS/LAN_RELAY2", ""},
      {"DNS/DYNAMIC0", "ip dns auto 1"},
      {"DNS/DYNAMIC1", "ip dns auto 2"},
      {"DNS/DYNAMIC2", ""},
      {"DNS/STATIC0", "ip dns static 1"},
      {"DNS/STATIC1", "ip dns static 2"},
      {"DNS/STATIC2", "ip dns static 3"},
      {"WAN/LOAD", "wan load"},
      {"WAN/SAVE", "wan save"},
      {"WAN/ENCAP_ENET", "wan encap enet"},
      {"WAN/ENCAP_PPPOE", "wan encap pppoe"},
      {"WAN/ENCAP_PPTP", "wan encap pptp"},
      {"WAN/STATIC", "wan ip static"},
      {"WAN/DYNAMIC", "wan ip dynamic"},
      {"WAN/WAN_IP", "wan ipaddr"},
      {"WAN/PPP_USER", "wan ppp user"},
      {"WAN/PPP_PASS", "wan ppp password<PASS_KIND>"},
      {"WAN/PPPOE_SERVICE", "wan pppoe service"},
      {"WAN/VPN_IP_STATIC", "wan pptp static"},
      {"WAN/VPN_IP_DYNAMIC", "wan pptp dynamic"},
      {"WAN/PPTP_SERVER", "wan pptp server"},
      {"NAILEDUP/LOAD", "nu load"},
      {"NAILEDUP/YES", "nu yes"},
      {"NAILEDUP/SAVE", "nu save"},
      {"STROUTE/LOAD", "rt load"},
      {"STROUTE/NAME", "rt name"},
      {"STROUTE/ACTIVE_YES", "rt on"},
      {"STROUTE/DEST", "rt dest"},
      {"STROUTE/SAVE", "rt save"},
  };
  return texts;
}

// The text source given to RenderScript: an absent key gives nullopt and a present one its text,
// even an empty one, so the renderer can tell a missing command from a blank one.
std::optional<std::string> Lookup(const std::string& section, const std::string& key) {
  const auto found = ModelTexts().find(section + "/" + key);
  if (found == ModelTexts().end()) return std::nullopt;
  return found->second;
}

// The first two texts reappear in the expected summaries: NOT_USED fills fields a case does not
// use, AUTOMATICLY fills values the gateway obtains by itself.
const wan::WanTexts kTexts{"NOT_USED", "AUTOMATICLY", "yes", "no"};

// Each test gets a fresh state in the test temp directory, so no case sees another's settings; the
// channel login and password are the tariff's account, which the expected lines carry whenever
// ManualMode stays off.
std::unique_ptr<TSetup> NewState() {
  auto state = std::make_unique<TSetup>("SETUP.INI", ::testing::TempDir(), ::testing::TempDir());
  state->ChannelLogin = "tariff-user";
  state->ChannelPassword = "tariff-pass";
  return state;
}

// Routes are appended in call order, and that order decides the slot numbers the route test
// expects; the mask is stored in Bits as given, even when it is no mask.
void AddRoute(TSetup& state, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  state.Routes.push_back(std::move(route));
}

// kHead is the relay text split at its "$" into two lines, kAutoDns the two non-empty automatic
// DNS texts (the third is empty), and kLink the WAN load and nailed-up lines; the cases join them
// in this order before the encapsulation lines.
const std::vector<std::string> kHead = {"ip dns relay on", "ip dns relay save"};
const std::vector<std::string> kAutoDns = {"ip dns auto 1", "ip dns auto 2"};
const std::vector<std::string> kLink = {"wan load", "nu load", "nu yes", "nu save"};

// Copies the parts one after another into a single vector; an empty part adds nothing.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct ScriptCase {
  const char* name;
  // Changes the fresh state before the script is built, so each case states only what differs from
  // NewState.
  std::function<void(TSetup&)> given;
  std::vector<std::string> lines;
  wan::WanSummary summary;  // the fields the case looks at; the others are NOT_USED
};

// Makes gtest print just the case name on failure instead of the struct's bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class Script : public ::testing::TestWithParam<ScriptCase> {};

// NewState has no routes and the gate argument is empty, so each expected script ends at "wan
// save"; every command must be found in the model, and the plan's summary must match the case's.
TEST_P(Script, HoldsTheLinesOfTheTypeTheAddressingAndTheMode) {
  const ScriptCase& c = GetParam();
  auto state = NewState();
  c.given(*state);
  const GatewayScript script = BuildGatewayScript(*state, {}, kTexts);
  const wan::RenderedPlan rendered = RenderScript(script.lines, Lookup);
  EXPECT_EQ(rendered.lines, c.lines);
  EXPECT_TRUE(rendered.missing.empty());
  // The expected summaries show the password masked as "********", while the rendered line carries
  // it in clear.
  EXPECT_EQ(script.plan.summary, c.summary);
  EXPECT_FALSE(script.plan.unknownType);
}

// The aggregate's field order differs from the parameter order: vpnServer and serviceName come
// before login and password, and the last two fields are NOT_USED. The defaults let the Ethernet
// cases stop after the three DNS values.
wan::WanSummary Summary(std::string wanIp, std::string wanMask, std::string wanGate,
                        std::string dns1, std::string dns2, std::string dns3,
                        std::string login = "NOT_USED", std::string password = "NOT_USED",
                        std::string vpnServer = "NOT_USED", std::string serviceName = "NOT_USED") {
  return {std::move(wanIp), std::move(wanMask),  std::move(wanGate),   std::move(dns1),
          std::move(dns2),  std::move(dns3),     std::move(vpnServer), std::move(serviceName),
          std::move(login), std::move(password), "NOT_USED",           "NOT_USED"};
}

// The last argument names each instance after its case, so the case names must be valid, unique
// test-name identifiers.
INSTANTIATE_TEST_SUITE_P(
    TypesAddressingModes, Script,
    ::testing::Values(
        ScriptCase{
            "EthernetDynamicFromTheTariff", [](TSetup& s) { s.WanType = kEthernet; },
            Joined({kHead, kAutoDns, kLink, {"wan encap enet", "wan ip dynamic", "wan save"}}),
            Summary("AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY",
                    "AUTOMATICLY")},
        // Typed servers go only with a static address; an empty third leaves its line out.
        ScriptCase{"EthernetStaticByHand",
                   [](TSetup& s) {
                     // ManualMode takes the address from WanIpSettings; with WanType untouched the
                     // expected lines are Ethernet's ("wan encap enet").
                     s.ManualMode = true;
                     // Dns3 is left unset, so the summary's third DNS is "" and no "ip dns static
                     // 3" line appears, although the model has that command.
                     s.WanIpSettings = {.Static = true,
                                        .DnsAuto = false,
                                        .Ip = "198.51.100.7",
                                        .Mask = "255.255.255.0",
                                        .Gate = "198.51.100.1",
                                        .Dns1 = "198.51.100.53",
                                        .Dns2 = "198.51.100.54"};
                   },
                   Joined({kHead,
                           {"ip dns static 1 198.51.100.53", "ip dns static 2 198.51.100.54"},
                           kLink,
                           {"wan encap enet", "wan ip static",
                            "wan ipaddr 198.51.100.7 255.255.255.0 198.51.100.1", "wan save"}}),
                   Summary("198.51.100.7", "255.255.255.0", "198.51.100.1", "198.51.100.53",
                           "198.51.100.54", "")},
        // Typed servers of a dynamic address are not looked at.
        ScriptCase{
            "PptpDynamicByHandWithTypedServers",
            [](TSetup& s) {
              // The manual PPTP account comes from WanVpn: bob and pw appear in the lines in place
              // of the tariff's channel account.
              s.ManualMode = true;
              s.WanType = kPptp;
              // DnsAuto is off and Dns1 typed, yet the expected lines use kAutoDns and the summary
              // reports AUTOMATICLY, because the address is dynamic.
              s.WanIpSettings.DnsAuto = false;
              s.WanIpSettings.Dns1 = "198.51.100.53";
              s.WanVpn = {.Server = "vpn.example.invalid", .Login = "bob", .Password = "pw"};
            },
            Joined({kHead,
                    kAutoDns,
                    kLink,
                    {"wan encap pptp", "wan pptp dynamic", "wan pptp server vpn.example.invalid",
                     "wan ppp user bob", "wan ppp password pw", "wan save"}}),
            Summary("AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY",
                    "AUTOMATICLY", "bob", "********", "vpn.example.invalid")},
        // The gateway after "remip", the mask after "remmask".
        ScriptCase{"PptpStaticFromTheTariff",
                   [](TSetup& s) {
                     // Without ManualMode the address comes from the FixedWan fields and the
                     // server from s.Dns1, while Static and DnsAuto are still read from
                     // WanIpSettings.
                     s.WanType = kPptp;
                     s.WanIpSettings.Static = true;
                     s.WanIpSettings.DnsAuto = false;
                     // The PPTP line puts the gateway before the mask (remip, then remmask),
                     // whereas the Ethernet "wan ipaddr" line takes address, mask, gateway.
                     s.FixedWanIp = "203.0.113.7";
                     s.FixedWanMask = "255.255.255.0";
                     s.FixedWanGate = "203.0.113.1";
                     // Only one server is given: one static DNS line, the second DNS "" and the
                     // third NOT_USED in the summary, where the manual static case had "" for the
                     // third.
                     s.Dns1 = "203.0.113.53";
                     s.WanVpn.Server = "10.0.0.1";
                   },
                   Joined({kHead,
                           {"ip dns static 1 203.0.113.53"},
                           kLink,
                           {"wan encap pptp",
                            "wan pptp static ip 203.0.113.7 remip 203.0.113.1 remmask "
                            "255.255.255.0",
                            "wan pptp server 10.0.0.1", "wan ppp user tariff-user",
                            "wan ppp password tariff-pass", "wan save"}}),
                   Summary("203.0.113.7", "255.255.255.0", "203.0.113.1", "203.0.113.53", "",
                           "NOT_USED", "tariff-user", "********", "10.0.0.1")},
        // A tariff's static address without servers writes no DNS line at all.
        ScriptCase{"EthernetStaticFromTheTariffWithoutServers",
                   [](TSetup& s) {
                     // No server is set, so nothing comes between kHead and kLink; the summary
                     // then holds "" for the first two servers and NOT_USED for the third.
                     s.WanIpSettings.Static = true;
                     s.WanIpSettings.DnsAuto = false;
                     s.FixedWanIp = "203.0.113.7";
                     s.FixedWanMask = "255.255.255.0";
                     s.FixedWanGate = "203.0.113.1";
                   },
                   Joined({kHead,
                           kLink,
                           {"wan encap enet", "wan ip static",
                            "wan ipaddr 203.0.113.7 255.255.255.0 203.0.113.1", "wan save"}}),
                   Summary("203.0.113.7", "255.255.255.0", "203.0.113.1", "", "", "NOT_USED")},
        // A tariff names its PPPoE service in the server field. The password goes as typed:
        // its "$" makes no second line and its "<x>" is no placeholder.
        ScriptCase{
            "PppoeDynamicFromTheTariffWithItsService",
            [](TSetup& s) {
              // "$" and "<x>" have a meaning in the model's texts, but the expected line carries
              // them verbatim, so only the model's text is split and filled in, never the value.
              s.WanType = kPppoe;
              s.ChannelPassword = "pa$s<x>word";
              // On the tariff path this server field turns into the "wan pppoe service" line after
              // the password, while the summary's vpnServer and serviceName both stay NOT_USED.
              s.WanVpn.Server = "isp-service";
            },
            Joined({kHead,
                    kAutoDns,
                    kLink,
                    {"wan encap pppoe", "wan ip dynamic", "wan ppp user tariff-user",
                     "wan ppp password pa$s<x>word", "wan pppoe service isp-service", "wan save"}}),
            Summary("AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY",
                    "AUTOMATICLY", "tariff-user", "********")},
        ScriptCase{
            "PppoeStaticByHandWithAServiceName",
            [](TSetup& s) {
              // A static address with DnsAuto on gives the automatic DNS lines and AUTOMATICLY
              // servers in the summary, while the address fields keep the typed values.
              s.ManualMode = true;
              s.WanType = kPppoe;
              s.WanIpSettings = {.Static = true,
                                 .DnsAuto = true,
                                 .Ip = "198.51.100.7",
                                 .Mask = "255.255.255.0",
                                 .Gate = "198.51.100.1"};
              s.WanPppoe.Login = "alice";
              s.WanPppoe.Password = "$ecret";
              // With UseServiceName on, ServiceName is rendered and shows up as the summary's
              // serviceName.
              s.WanPppoe.UseServiceName = true;
              s.WanPppoe.ServiceName = "voice";
            },
            Joined({kHead,
                    kAutoDns,
                    kLink,
                    {"wan encap pppoe", "wan ip static",
                     "wan ipaddr 198.51.100.7 255.255.255.0 198.51.100.1", "wan ppp user alice",
                     "wan ppp password $ecret", "wan pppoe service voice", "wan save"}}),
            Summary("198.51.100.7", "255.255.255.0", "198.51.100.1", "AUTOMATICLY", "AUTOMATICLY",
                    "AUTOMATICLY", "alice", "********", "NOT_USED", "voice")}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the plan fields directly. By hand, login and password come from WanPppoe and no service
// name is set while UseServiceName is off; from the tariff, the plan's login is nullopt even
// though NewState sets ChannelLogin, and the service name is taken from WanVpn.Server.
TEST(Script, SettlesTheAccountByHandAndTheTariffsService) {
  auto manual = NewState();
  manual->ManualMode = true;
  manual->WanType = kPppoe;
  manual->WanPppoe.Login = "alice";
  manual->WanPppoe.Password = "s3cret";
  const wan::WanPlan typed = BuildGatewayScript(*manual, {}, kTexts).plan;
  EXPECT_EQ(typed.login, std::optional<std::string>("alice"));
  EXPECT_EQ(typed.password, std::optional<std::string>("s3cret"));
  EXPECT_EQ(typed.pppoeServiceName, std::nullopt);

  auto tariff = NewState();
  tariff->WanType = kPppoe;
  tariff->WanVpn.Server = "isp-service";
  const wan::WanPlan given = BuildGatewayScript(*tariff, {}, kTexts).plan;
  EXPECT_EQ(given.login, std::nullopt);
  EXPECT_EQ(given.pppoeServiceName, std::optional<std::string>("isp-service"));
}

// Each route keeps the slot of its place in the list, from 2 on, a route left out included; the
// prefix length comes from the mask.
TEST(Script, WritesTheRoutesToTheirSlotsThroughTheGate) {
  // With PPPoE the route lines follow the PPPoE lines, which end in "wan save".
  auto state = NewState();
  state->WanType = kPppoe;
  AddRoute(*state, "10.50.0.0", "255.255.0.0");
  // This mask is refused: the route goes into leftOut with its net in the entry and keeps slot 3,
  // which stays empty, so the third route writes slot 4.
  AddRoute(*state, "10.60.0.0", "not a mask");
  AddRoute(*state, "172.20.5.0", "255.255.255.0");
  // The address given here is the next hop on every "rt dest" line.
  const GatewayScript script = BuildGatewayScript(*state, {true, "10.20.0.1"}, kTexts);
  const std::vector<std::string> lines = RenderScript(script.lines, Lookup).lines;
  const std::vector<std::string> routes(lines.end() - 10, lines.end());
  EXPECT_EQ(routes,
            (std::vector<std::string>{
                "rt load 2", "rt name 2", "rt on", "rt dest 10.50.0.0/16 10.20.0.1", "rt save",
                "rt load 4", "rt name 4", "rt on", "rt dest 172.20.5.0/24 10.20.0.1", "rt save"}));
  EXPECT_EQ(lines[lines.size() - 11], "wan save");
  ASSERT_EQ(script.plan.leftOut.size(), 1u);
  EXPECT_NE(script.plan.leftOut[0].find("10.60.0.0"), std::string::npos);

  // A gate that is no address writes no route at all.
  const GatewayScript noGate = BuildGatewayScript(*state, {true, "0.0.0.0"}, kTexts);
  EXPECT_EQ(RenderScript(noGate.lines, Lookup).lines.back(), "wan save");
  EXPECT_EQ(noGate.plan.leftOut.size(), 1u);
}

// The builder treats 3, 4 and 255 as unknown types: the plan flags it and no line is produced,
// even with a valid gate and no routes.
TEST(Script, AnUnknownTypeHasNoLine) {
  for (const uint8_t type : {3, 4, 255}) {
    auto state = NewState();
    state->WanType = type;
    const GatewayScript script = BuildGatewayScript(*state, {true, "10.20.0.1"}, kTexts);
    EXPECT_TRUE(script.plan.unknownType) << int(type);
    EXPECT_TRUE(script.lines.empty()) << int(type);
  }
}

// A control character would end the line early: the value is refused, and the error does not
// show the value (a password).
TEST(Script, AValueWithAControlCodeIsRefusedWithoutShowingIt) {
  // Each password holds a control character: CR LF, ESC, or a tab. The tab is refused too,
  // although tabs separate fields in the gateway's route replies.
  for (const char* password : {"pass\r\nsys reboot", "pass\x1b[2J", "pass\tword"}) {
    auto state = NewState();
    state->WanType = kPppoe;
    state->ChannelPassword = password;
    // Refused where the plan takes the account, or at the latest where the line is rendered.
    try {
      // Either call may throw; ADD_FAILURE runs only when neither refuses the value.
      const GatewayScript script = BuildGatewayScript(*state, {}, kTexts);
      RenderScript(script.lines, Lookup);
      ADD_FAILURE() << "not refused";
    } catch (const CommandValueError& e) {
      const std::string what = e.what();
      // The message must hold neither the whole password nor, for the tab case, its part up to the
      // tab, yet still name the model key or state that the password holds the character.
      EXPECT_EQ(what.find(password), std::string::npos) << what;
      EXPECT_EQ(what.find("pass\t"), std::string::npos) << what;
      EXPECT_TRUE(what.find("WAN/PPP_PASS") != std::string::npos ||
                  what.find("the password holds") != std::string::npos)
          << what;
    }
  }
}

// A static address, mask or gateway that is no address would put the fields out of place.
TEST(Script, AStaticAddressThatIsNoAddressIsRefused) {
  // Only the mask is empty, while the address and gateway are valid; the build itself throws,
  // before any rendering.
  auto state = NewState();
  state->ManualMode = true;
  state->WanIpSettings = {.Static = true, .Ip = "198.51.100.7", .Mask = "", .Gate = "198.51.100.1"};
  EXPECT_THROW(BuildGatewayScript(*state, {}, kTexts), CommandValueError);
}

// Each entry is section, key, optional value and a flag. A flagged entry whose text is empty or
// absent is skipped without a word, an unflagged absent one is named in missing and yields no
// line, so "value" never appears.
TEST(Script, ACommandTheModelLacksIsNamedAndAnEmptyOptionalOneIsNot) {
  const wan::RenderedPlan rendered = RenderScript({{"DNS", "LAN_RELAY1", std::nullopt, true},
                                                   {"DNS", "NO_SUCH", std::nullopt, true},
                                                   {"WAN", "NO_SUCH", "value", false},
                                                   {"WAN", "LOAD", std::nullopt, false}},
                                                  Lookup);
  // Only WAN/LOAD renders; the empty LAN_RELAY1 adds no line and the flagged DNS/NO_SUCH is not
  // reported.
  EXPECT_EQ(rendered.lines, (std::vector<std::string>{"wan load"}));
  EXPECT_EQ(rendered.missing, (std::vector<std::string>{"WAN/NO_SUCH"}));
}

}  // namespace gateway_wan_script_test
