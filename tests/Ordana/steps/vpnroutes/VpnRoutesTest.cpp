// The VPN tariff's rules without a device: the server question, the provider's gateway, the route
// lines and the utility's run; the Ethernet router's server page against its set-up's rule.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/vpnroutes/TSA_VPN_ETHERNET.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

using vpnroutes::BuildUtilityRun;
using vpnroutes::ProviderGateway;
using vpnroutes::RouteLines;
using vpnroutes::ServerToAsk;

TEST(VpnServerQuestion, TheFourthParameterDecides) {
  const struct {
    const char* params;
    bool ask;
  } cases[] = {
      {R"(pptp dial now "")", true},
      {"pptp dial now", false},  // three words: the third stays the word
      {"pptp dial now vpn.example.net", false},
      {"pptp dial now ", true},       // trailing blanks leave the word empty
      {"pptp  dial   now   ", true},  // blanks in a row count as one gap
      {R"(pppoe dial now "")", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerToAsk(c.params), c.ask) << '"' << c.params << '"';
}

TEST(VpnProviderGateway, FromTheWanAddressAndTheSubnets) {
  const std::string wan = "wanif0: mtu 1492\r\ninet 10.5.6.7, netmask 255.0.0.0, broadcast x";
  const struct {
    std::string reply;
    std::vector<std::string> subnets;
    std::string gateway;
  } cases[] = {
      {wan, {}, "10.5.6.1"},
      {wan, {"10.5.0.0/16"}, "10.5.0.1"},
      {wan, {"172.16.0.0/12", " 10.5.0.0 / 16 "}, "10.5.0.1"},  // blanks removed, first match
      {wan, {"10.5.0.0/x"}, "10.5.6.1"},                        // no number: 32
      {wan, {"10.5.0.0/4"}, "10.5.6.1"},                        // outside 8 to 32: 32
      {wan, {"10.6.0.0/16"}, "10.5.6.1"},
      {"iface wanif0 not available", {}, ""},
      {"inet garbage, netmask 255.0.0.0", {}, "0.0.0.1"},
      {"no address at all", {}, "0.0.0.1"},
      {"", {}, "0.0.0.1"},
  };
  for (const auto& c : cases) {
    const std::string gateway = ProviderGateway(c.reply, c.subnets);
    EXPECT_EQ(gateway, c.gateway) << c.reply;
    EXPECT_EQ(vpnroutes::UnusableGateway(gateway), c.gateway.size() < 8) << c.reply;
  }
}

TEST(VpnRouteLines, KeepTheirNumbersAndRefuseWhatCannotBeARoute) {
  const std::vector<vpnroutes::RouteLine> lines =
      RouteLines({"10.0.0.0 / 8", "no slash", "172.16.0.0/12", "10.1.2.3/8", "10.0.0.0/33",
                  "10.0.0.0/7", "10.0.0.0/8 1", "bad.net/8", "192.168.5.0/24"});
  ASSERT_EQ(lines.size(), 9u);
  const std::vector<int> usable = {1, 3, 9};
  for (const vpnroutes::RouteLine& line : lines) {
    const bool expected = std::find(usable.begin(), usable.end(), line.number) != usable.end();
    EXPECT_EQ(line.Usable(), expected) << line.number << ": " << line.why;
  }
  EXPECT_EQ(lines[0].network, "10.0.0.0");
  EXPECT_EQ(lines[0].prefixLength, 8);
  EXPECT_EQ(
      vpnroutes::DeviceRouteLines(lines[2], "10.5.0.1"),
      (std::vector<std::string>{"ip ro addrom index 3", "ip ro addrom name STR3",
                                "ip ro addrom set 172.16.0.0/12 10.5.0.1 1", "ip ro addrom save"}));
  EXPECT_NE(lines[3].why.find("not the network"), std::string::npos) << lines[3].why;
}

TEST(VpnNetmask, OnlyForEightToThirtyTwo) {
  EXPECT_EQ(vpnroutes::NetmaskOfPrefix(8), "255.0.0.0");
  EXPECT_EQ(vpnroutes::NetmaskOfPrefix(24), "255.255.255.0");
  EXPECT_EQ(vpnroutes::NetmaskOfPrefix(32), "255.255.255.255");
  EXPECT_EQ(vpnroutes::NetmaskOfPrefix(7), std::nullopt);
  EXPECT_EQ(vpnroutes::NetmaskOfPrefix(33), std::nullopt);
}

TEST(VpnUtilityRun, AnArgumentVectorWithThePasswordOnItsInput) {
  std::string why;
  const auto pptp = BuildUtilityRun("/opt/wizard/", "vpn-dial", R"(pptp dial now "")", true,
                                    {"vpn.example.net", "bob", "Vpn s3cret"}, why);
  ASSERT_TRUE(pptp) << why;
  EXPECT_EQ(pptp->argv, (std::vector<std::string>{"/opt/wizard/vpn-dial", "pptp", "dial", "now", "",
                                                  "vpn.example.net", "bob"}));
  EXPECT_EQ(pptp->input, "Vpn s3cret\n");

  // An empty login is still its own argument, so the utility gets as many as ever.
  const auto pppoe =
      BuildUtilityRun("/opt/wizard/", "vpn-dial", "pppoe dial now", false, {"", "", ""}, why);
  ASSERT_TRUE(pppoe) << why;
  EXPECT_EQ(pppoe->argv,
            (std::vector<std::string>{"/opt/wizard/vpn-dial", "pppoe", "dial", "now", ""}));
  EXPECT_EQ(pppoe->input, "\n");
}

TEST(VpnUtilityRun, RefusesWhatWouldRunSomethingElse) {
  const struct {
    const char* program;
    const char* server;
    const char* password;
  } cases[] = {
      {"../bin/sh", "vpn.example.net", "p"},
      {"/bin/sh", "vpn.example.net", "p"},
      {"sub\\dial.exe", "vpn.example.net", "p"},
      {"..", "vpn.example.net", "p"},
      {"", "vpn.example.net", "p"},
      {"vpn-dial", "", "p"},
      {"vpn-dial", "vpn.example.net; reboot", "p"},
      {"vpn-dial", "-o evil", "p"},
      {"vpn-dial", "999.1.1.1", "p"},
      {"vpn-dial", "vpn.example.net", "two\nlines"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(BuildUtilityRun("/opt/wizard/", c.program, "pptp dial now", true,
                                 {c.server, "bob", c.password}, why))
        << c.program << " / " << c.server;
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  EXPECT_TRUE(
      BuildUtilityRun("/opt/wizard/", "vpn-dial", "pptp", true, {"10.9.8.7", "b", "p"}, why));
}

// An Ethernet router's tunnel without its server asks for it; a server given, or no tunnel, not.
TEST(VpnServerQuestion, AnEthernetTunnelWithoutItsServerAsksForIt) {
  const struct {
    int type;
    const char* server;
    const char* outcome;
  } cases[] = {
      {2, "", "yes"}, {3, "", "yes"}, {2, "vpn.example.net", "no"}, {1, "", "no"}, {0, "", "no"},
  };
  for (const auto& c : cases) {
    StepRig rig;
    rig.Setup().WanType = static_cast<uint8_t>(c.type);
    rig.Setup().WanVpn.Server = c.server;
    const StepRun run = rig.Run("sa_is_need_vpn_ethernet", {"yes", "no"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << c.type << c.server;
    EXPECT_EQ(rig.View().gaugeMax, 15);
  }
}

// The server page of an Ethernet router's tunnel and the set-ups that write the server judge it by
// one rule: the page holds NEXT back for exactly the servers the HQL and 9108 routers' scripts
// would refuse (nothing written, the set-up ending in DeviceNotResponse), and names the character
// the router cannot take. The page keeps the server without the blanks at either end.
TEST(VpnServerPage, RefusesWhatTheRoutersSetupWouldRefuseByItsRule) {
  // 253 characters in labels of at most 63.
  const std::string label(63, 'a');
  const std::string longest = label + "." + label + "." + label + "." + std::string(61, 'a');
  const struct {
    std::string typed;
    bool taken;
    const char* note;  // a part of the note under the page's text; empty: none
  } cases[] = {
      {"vpn.example.net", true, ""},
      {"10.0.0.1", true, ""},
      {"  vpn.example.net\t", true, ""},
      {"a", true, ""},
      {longest, true, ""},
      {longest + "a", false, "«a»"},  // one past the longest name
      {"", false, ""},                // nothing typed yet is no mistake to name
      {"   ", false, ""},
      {"vpn_1.example.net", false, "«_»"},
      {"-vpn.example.net", false, "«-»"},
      {"vpn.example.net:1723", false, "«:»"},
      // A host's address or name, nothing else.
      {"300.1.1.1", false, "не IP-адрес и не имя сервера"},
      {"1.2.3", false, "не IP-адрес и не имя сервера"},
      {"127.0.0.1", false, "не IP-адрес и не имя сервера"},
      {"vpn..example.net", false, "не IP-адрес и не имя сервера"},
      {"vpn-.example.net", false, "не IP-адрес и не имя сервера"},
      {"vpn example.net", false, "пробел"},
      {"vpn.example.net\r\nsys default", false, "управляющий символ"},
  };
  const auto lookup = [](const std::string& section, const std::string& key) {
    return std::optional<std::string>(section + " " + key);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    StepRig rig;
    auto* page = dynamic_cast<TSA_VPN_ETHERNET*>(rig.Run("sa_vpn_ethernet", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(rig.View().nextEnabled) << "no server typed yet";
    page->edVPN->setText(QString::fromStdString(c.typed));
    EXPECT_EQ(rig.View().nextEnabled, c.taken);
    QLabel* note = rig.Pages().Notes().NoteLabel;
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(rig.Services().languageText("VPN_NOTE")));
    EXPECT_EQ(note->text().contains('\n'), *c.note != 0) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QString::fromUtf8(c.note))) << note->text().toStdString();
    bool proceed = true;
    page->Apply(nullptr, proceed);

    // The set-ups take the server as the page keeps it.
    TSetup& state = rig.Setup();
    EXPECT_EQ(accountrules::TunnelServerFits(state.WanVpn.Server), c.taken);
    state.ManualMode = true;
    state.WanVpn.Login = "bob";
    state.WanVpn.Password = "Pa55-word";
    for (const int type : {hqlwan::kPptp, hqlwan::kL2tp}) {
      state.WanType = static_cast<uint8_t>(type);
      bool refused = false;
      try {
        (void)hqlwan::BuildScript(state, {}, {}, lookup);
      } catch (const CommandValueError&) {
        refused = true;
      }
      EXPECT_EQ(refused, !c.taken) << "HQL, type " << type;
      refused = false;
      try {
        (void)line9108::BuildScript(state, std::nullopt, {});
      } catch (const CommandValueError&) {
        refused = true;
      }
      EXPECT_EQ(refused, !c.taken) << "9108, type " << type;
    }
  }
}

}  // namespace
