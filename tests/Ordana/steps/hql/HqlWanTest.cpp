// What the HQL routers' WAN steps read and write apart from their sessions: the clone MAC, gateway
// and WAN address in the replies, the connection script as console lines, the WAN state line's
// poll and the verdict of the Internet check.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "tests/Ordana/steps/SkippedLines.h"
#include "Ordana/steps/shared/ScriptLines.h"

namespace {

// ---- Replies ----

TEST(HqlReplies, TheCloneMacOfEachDialect) {
  const struct {
    const char* reply;
    std::optional<std::string> disp, clone720, slv;
  } cases[] = {
      {"MAC = 00:11:22:AA:BB:CC\r\n", "00:11:22:AA:BB:CC", std::nullopt, std::nullopt},
      {"MAC = 00:11:22:AA:BB:CC  \r\nras> ", "00:11:22:AA:BB:CC", std::nullopt, std::nullopt},
      // Read by the routers' one MAC/DISP reader: blanks either side of the MAC go.
      {"MAC =  00:11:22:AA:BB:CC\r\n", "00:11:22:AA:BB:CC", std::nullopt, std::nullopt},
      {"SpoofMAC type = Factory default\r\n", "00:00:00:00:00:00", std::nullopt, std::nullopt},
      // A text after the label that is no MAC is none.
      {"MAC = unknown\r\n", std::nullopt, std::nullopt, std::nullopt},
      {"Now: Clone MAC Address  001122AABBCC\r\n", std::nullopt, "001122AABBCC", std::nullopt},
      {"Now: Clone MAC Address: 00-11-22-aa-bb-cc\r\n", std::nullopt, "001122aabbcc", std::nullopt},
      {"Now: Clone MAC Address  000000000000\r\n", std::nullopt, "000000000000", std::nullopt},
      {"Now: Clone MAC Address  none\r\n", std::nullopt, std::nullopt, std::nullopt},
      {"Clone MAC: 00:11:22:33:44:55\r\n", std::nullopt, std::nullopt, "00:11:22:33:44:55"},
      {"Clone MAC:00:11:22:33:44:55\r\n", std::nullopt, std::nullopt, "00:11:22:33:44:55"},
      {"Invalid command\r\n", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Every reply goes through all three dialect readers, so a reply in one dialect must read as
    // none in the other two. For example, "Clone MAC: 00:11:22:33:44:55" yields nullopt from
    // ReadMacDisp and ReadClone720 but the address from ReadCloneSlv.
    EXPECT_EQ(hqlwan::ReadMacDisp(c.reply), c.disp) << c.reply;
    EXPECT_EQ(hqlwan::ReadClone720(c.reply), c.clone720) << c.reply;
    EXPECT_EQ(hqlwan::ReadCloneSlv(c.reply, "Clone MAC"), c.slv) << c.reply;
  }
  // The Salvanto reader searches for the label it is given. With an empty label it finds nothing,
  // even when the reply holds a labelled clone MAC.
  EXPECT_EQ(hqlwan::ReadCloneSlv("Clone MAC: 00:11:22:33:44:55\r\n", ""), std::nullopt);
  // Twelve hex digits are split into colon-separated pairs and lower-cased: "001122AABBCC" gives
  // "00:11:22:aa:bb:cc".
  EXPECT_EQ(hqlwan::FormatCloneMacLower("001122AABBCC"), "00:11:22:aa:bb:cc");
}

// The clone write of each dialect, the factory MAC back as each dialect says it.
TEST(HqlLines, TheCloneLineOfEachDialect) {
  // Each case pairs a dialect flag and a MAC with the expected ScriptLine. An empty MAC asks for
  // the factory address: the non-Salvanto dialect then writes DEFAULT with no value, and Salvanto
  // writes CLONE with the word "default".
  const struct {
    bool salvanto;
    const char* mac;
    wan::ScriptLine line;
  } cases[] = {
      {false, "00:11:22:AA:BB:CC", {"MAC", "SPOOF", "00:11:22:AA:BB:CC"}},
      {false, "", {"MAC", "DEFAULT"}},
      {true, "00:11:22:AA:BB:CC", {"WAN_CLONE", "CLONE", "00:11:22:AA:BB:CC"}},
      {true, "", {"WAN_CLONE", "CLONE", "default"}},
  };
  for (const auto& c : cases) {
    // The trace carries the dialect and the MAC into any failure message, since an empty MAC would
    // otherwise print nothing to tell the cases apart.
    SCOPED_TRACE(testing::Message() << (c.salvanto ? "SALVANTO " : "") << c.mac);
    EXPECT_EQ(hqlwan::CloneLine(c.salvanto, c.mac), c.line);
  }
}

// The gateway and the WAN address keep their last digit: only blanks at the line's end go.
TEST(HqlReplies, TheGatewayAndTheWanAddressAreWholeAddresses) {
  // gate is optional and is nullopt when the reply holds no usable gateway. ppp and phy are plain
  // strings that stay empty when that label gives no address.
  const struct {
    const char* reply;
    std::optional<std::string> gate;
    std::string ppp, phy;
  } cases[] = {
      {"PHY IP Gateway IP = 10.64.0.1 \r\nPPP IP Address = 10.64.0.2 \r\n", "10.64.0.1",
       "10.64.0.2", ""},
      {"PHY IP Gateway IP = 10.64.0.1\r\nPHY IP Address = 10.64.0.9\r\n", "10.64.0.1", "",
       "10.64.0.9"},
      {"PHY IP Gateway IP = 0.0.0.0 \r\n", std::nullopt, "", ""},
      {"PHY IP Gateway IP = pending\r\n", std::nullopt, "", ""},
      {"PHY IP Gateway IP = 10.64.0.300\r\n", std::nullopt, "", ""},
      // No label, no address: nothing is taken from a fixed place in the reply.
      {"0123456789abcdef10.64.0.2\r\n", std::nullopt, "", ""},
      {"PPP IP Address = 10.64.0.2; reboot\r\n", std::nullopt, "", ""},
      // A link without an address yet shows zeros: no address the PC could ping.
      {"PPP IP Address = 0.0.0.0 \r\nPHY IP Address = 0.0.0.0\r\n", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hqlwan::ReadRouteGate(c.reply), c.gate) << c.reply;
    EXPECT_EQ(hqlwan::ReadWanAddress(c.reply, true), c.ppp) << c.reply;
    EXPECT_EQ(hqlwan::ReadWanAddress(c.reply, false), c.phy) << c.reply;
  }
}

// The link reader looks for the "LinkSt" row: values 4, 5 and 7 count as up and 3 as down. Its
// spacing matters: the rows with one blank fewer before or after "=" read as down, while a blank
// and two tabs before it still read as up.
TEST(HqlReplies, TheLinkMarkers) {
  const struct {
    const char* reply;
    bool up;
  } cases[] = {
      {"LinkSt         =          5\r\n", true},
      {"LinkSt \t\t=          4", true},
      {"LinkSt         =          7", true},
      {"LinkSt         =          3", false},
      {"LinkSt        =          5", false},
      {"LinkSt         =         5", false},
      {"Link Success", false},
      {"", false},
  };
  // By default the bare words "Link Success" do not mark the link as up.
  for (const auto& c : cases) EXPECT_EQ(internetcheck::LinkUp(c.reply), c.up) << c.reply;
  // Only when LinkSuccess::Counts is passed does "Link Success" count as up.
  EXPECT_TRUE(internetcheck::LinkUp("Link Success", internetcheck::LinkSuccess::Counts));
}

// A ping's table of counts answers only with a row that counts an answer; a ping that shows its
// text without such rows is read by the text.
TEST(HqlReplies, APingCountsAsAnsweredByItsRowsOfCounts) {
  // Each case gives a reply, the text that marks an answer, and whether the ping counts as
  // answered. A table with one row showing 1 received counts even after a row of zeros. A table
  // whose rows all show zero, or "00", does not count even though it contains the marker text.
  const struct {
    const char* reply;
    const char* answered;
    bool taken;
  } cases[] = {
      {"sent  rcvd  rate   rtt\r\n   3     3   100     12\r\n", "rcvd  rate", true},
      {"sent  rcvd  rate   rtt\r\n   1     0     0      0\r\n   2     1    50     14", "rcvd  rate",
       true},
      {"sent  rcvd  rate   rtt\r\n   1     0     0      0\r\n   2     0     0      0\r\nR> ",
       "rcvd  rate", false},
      {"sent  rcvd  rate   rtt\n   3     00    0      0\n", "rcvd  rate", false},
      // The table cut by the time-out before its first row: the text alone decides.
      {"Resolving host...\r\nsent  rcvd  rate   rtt\r\n", "rcvd  rate", true},
      {"3 packets, 3 rcvd  rate 100%", "rcvd  rate", true},
      {"Host not found", "rcvd  rate", false},
      {"64 bytes from 192.0.2.1: icmp_seq=1 ttl=54 time=12 ms\r\n", "bytes from", true},
      {"ping: unknown host", "bytes from", false},
  };
  // The marker text is chosen per case: "rcvd  rate" for the tabled ping, "bytes from" for the
  // line-per-reply ping.
  for (const auto& c : cases)
    EXPECT_EQ(internetcheck::PingShowsAnswer(c.reply, c.answered), c.taken) << c.reply;
}

// ---- The connection script ----

// The model's texts of the sample router, as the script's lines look them up.
const std::map<std::string, std::string> kTexts = {
    {"WAN/INDEX", "wan node index 1"},
    {"WAN/ENCAP_ENET", "wan encap enet"},
    {"WAN/SAVE", "wan save"},
    {"WAN/DIAL", "wan node dial"},
    {"WAN/DYNAMIC", "wan ip dynamic"},
    {"WAN/WAN_IP", "wan node ipaddr"},
    {"WAN/ENCAP_PPPOE", "wan encap pppoe"},
    {"WAN/PPP_USER", "wan ppp user"},
    {"WAN/PPP_PASS", "wan ppp password"},
    {"WAN/PPP_IDLETIME", "wan ppp idletime 0"},
    {"WAN/VPN_IP_STATIC", "wan vpnip static"},
    {"WAN/VPN_WAN_IP", "wan vpnip"},
    {"WAN/VPN_IP_DYNAMIC", "wan vpnip dynamic"},
    {"WAN/ENCAP_PPTP", "wan encap pptp"},
    {"WAN/ENCAP_L2TP", "wan encap l2tp"},
    {"WAN/PPTP_SERVER_IP", "wan pptp server ip"},
    {"WAN/PPTP_SERVER_DOMAIN", "wan pptp server domain"},
    {"WAN/PPPOE_SERVICE", "wan pppoe service"},
    {"STROUTE/LOAD", "ip sroute load"},
    {"STROUTE/NAME", "ip sroute name"},
    {"STROUTE/ACTIVE_YES", "ip sroute active yes"},
    {"STROUTE/ACTIVE_NO", "ip sroute active no"},
    {"STROUTE/DEST", "ip sroute dest"},
    {"STROUTE/SAVE", "ip sroute save"},
    {"UPNP/LOAD", "upnp load"},
    {"UPNP/CONFIG", "upnp active 1"},
    {"UPNP/FIREWALL", "upnp firewall 1"},
    {"UPNP/SAVE", "upnp save"},
    {"IGMP/IGMP2", "ip igmp mode 2"},
    {"P8021X/LOGIN", "wan 8021x login"},
    {"P8021X/PASSWORD", "wan 8021x password"},
    {"P8021X/ACTIVE_1", "wan 8021x active 1"},
    {"P8021X/ACTIVE_0", "wan 8021x active 0"},
    {"DNS/DYNAMIC0", "ip dns dynamic 0"},
    {"DNS/DYNAMIC1", "ip dns dynamic 1"},
    {"DNS/DYNAMIC2", "ip dns dynamic 2"},
    {"DNS/EDIT", "ip dns edit"},
    {"L2TP/INDEX", "l2tp index 1"},
    {"L2TP/NAME", "l2tp name"},
    {"L2TP/PASSWORD", "l2tp password"},
    {"L2TP/PEERIP", "l2tp peerip"},
    {"L2TP/RETRANSMIT", "l2tp retransmit 5"},
    {"L2TP/HELLO", "l2tp hello 60"},
    {"L2TP/SAVE", "l2tp save"},
    {"L2TP/ACTIVE_ON", "l2tp active on"},
    {"L2TP/ACTIVE_OFF", "l2tp active off"},
    {"NAILEDUP/LOAD", "wan nailedup load"},
    {"NAILEDUP/YES", "wan nailedup yes"},
    {"NAILEDUP/SAVE", "wan nailedup save"},
    {"IP_DHCP/OFF", "ip dhcp wan off"},
};

// Joins section and key with "/" and answers from kTexts; a missing key gives nullopt. For
// example, ("WAN", "SAVE") gives "wan save".
std::optional<std::string> Lookup(const std::string& section, const std::string& key) {
  const auto it = kTexts.find(section + "/" + key);
  if (it == kTexts.end()) return std::nullopt;
  return it->second;
}

// Holds the rendered console lines together with the plan that BuildScript produced, so tests can
// check both the text and the result-page summary.
struct Script {
  std::vector<std::string> lines;
  wan::WanPlan plan;
};

// Builds the script from the setup, the routes, an empty third argument and Lookup. It then
// renders the lines with the same Lookup and moves the plan out. With no routes given, none are
// written.
Script Render(const TSetup& state, const hqlwan::ScriptRoutes& routes = {}) {
  hqlwan::HqlScript script = hqlwan::BuildScript(state, routes, {}, Lookup);
  return {wan::RenderScript(script.lines, Lookup).lines, std::move(script.plan)};
}

// The lines every script begins with: the WAN reset, the 25 route slots cleared, UPnP and IGMP.
std::vector<std::string> Head() {
  // The first four lines select WAN node 1, set Ethernet encapsulation, save and dial.
  std::vector<std::string> lines = {"wan node index 1", "wan encap enet", "wan save",
                                    "wan node dial"};
  // Each of the 25 slots is loaded, made inactive and saved, so this block adds 75 lines and the
  // whole head holds 84.
  for (int slot = 1; slot <= 25; ++slot) {
    lines.push_back("ip sroute load " + std::to_string(slot));
    lines.push_back("ip sroute active no");
    lines.push_back("ip sroute save");
  }
  for (const char* line :
       {"upnp load", "upnp active 1", "upnp firewall 1", "upnp save", "ip igmp mode 2"})
    lines.push_back(line);
  return lines;
}

// Takes head by value so callers can chain appends without touching the vector they passed in.
std::vector<std::string> After(std::vector<std::string> head,
                               const std::vector<std::string>& rest) {
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

// With ManualMode off, test 244 expects these automatic DNS lines even though DnsAuto is false, so
// the setup's manual DNS choice is not used there.
const std::vector<std::string> kAutoDns = {"ip dns dynamic 0", "ip dns dynamic 1",
                                           "ip dns dynamic 2"};

void AddRoute(TSetup& state, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  state.Routes.push_back(std::move(route));
}

// Not in manual mode, so the provider's dynamic Ethernet is written: 802.1X off, automatic DNS,
// L2TP off, then WAN node 1 with a dynamic address.
TEST(HqlScript, ProviderDynamicEthernetWithoutDnsServers) {
  TSetup state;
  state.WanType = hqlwan::kEthernet;
  state.WanIpSettings.DnsAuto = false;
  const Script s = Render(state);
  std::vector<std::string> expected = After(Head(), {"wan 8021x active 0"});
  expected = After(expected, kAutoDns);
  expected = After(expected, {"l2tp active off", "wan node index 1", "wan encap enet",
                              "wan ip dynamic", "wan save", "wan node dial"});
  EXPECT_EQ(s.lines, expected);
  // The summary shows "AUTOMATICLY" for both the DNS and the WAN address, and "NOT_USED" for the
  // VPN server, because this type has none.
  EXPECT_EQ(s.plan.summary.dns1, "AUTOMATICLY");
  EXPECT_EQ(s.plan.summary.wanIp, "AUTOMATICLY");
  EXPECT_EQ(s.plan.summary.vpnServer, "NOT_USED");
}

// A manual static Ethernet setup with only the first of the DNS servers filled in.
void ManualStaticEthernet(TSetup& state) {
  state.ManualMode = true;
  state.WanType = hqlwan::kEthernet;
  state.WanIpSettings = {.Static = true,
                         .DnsAuto = false,
                         .Ip = "198.51.100.7",
                         .Mask = "255.255.255.0",
                         .Gate = "198.51.100.1",
                         .Dns1 = "198.51.100.53"};
}

TEST(HqlScript, ManualStaticWithOnlyTheFirstDnsServer) {
  TSetup state;
  ManualStaticEthernet(state);
  const Script s = Render(state);
  // The filled first DNS server is written with its address ("edit 0 1 <address>"). The empty
  // second and third slots get "edit 1 2" and "edit 2 2" with no address.
  std::vector<std::string> expected =
      After(Head(), {"wan 8021x active 0", "ip dns edit 0 1 198.51.100.53", "ip dns edit 1 2",
                     "ip dns edit 2 2", "l2tp active off", "wan node index 1", "wan encap enet",
                     "wan node ipaddr ip 198.51.100.7 mask 255.255.255.0 gw 198.51.100.1",
                     "wan save", "wan node dial"});
  EXPECT_EQ(s.lines, expected);
  EXPECT_EQ(s.plan.summary.dns1, "198.51.100.53");
  // An empty second DNS server appears as an empty string in the summary.
  EXPECT_EQ(s.plan.summary.dns2, "");
  EXPECT_EQ(s.plan.summary.wanGate, "198.51.100.1");
}

// A server of four dotted numbers is an address; three dotted parts or a name go as a domain.
TEST(HqlScript, ThePptpServerLineByTheServersShape) {
  const struct {
    const char* server;
    const char* line;
  } cases[] = {
      {"1.2.3.4", "wan pptp server ip 1.2.3.4"},
      {"vpn-1.example.net", "wan pptp server domain vpn-1.example.net"},
      {"vpn.example.net", "wan pptp server domain vpn.example.net"},
  };
  for (const auto& c : cases) {
    TSetup state;
    state.ManualMode = true;
    state.WanType = hqlwan::kPptp;
    state.WanVpn.Server = c.server;
    state.WanVpn.Login = "bob";
    state.WanVpn.Password = "Pa$$w0rd";
    const Script s = Render(state);
    // Takes the nine lines before the last one; the last line, the dial, is checked on its own
    // below.
    const std::vector<std::string> tail(s.lines.end() - 10, s.lines.end() - 1);
    EXPECT_EQ(tail,
              (std::vector<std::string>{"wan node index 1", "wan encap pptp", "wan ppp user bob",
                                        "wan ppp password Pa$$w0rd", "wan ppp idletime 0",
                                        "wan ip dynamic", "wan vpnip dynamic", c.line, "wan save"}))
        << c.server;
    EXPECT_EQ(s.lines.back(), "wan node dial");
    // The manual account becomes the channel's; the result page never shows the password.
    EXPECT_EQ(s.plan.login, std::optional<std::string>("bob"));
    EXPECT_EQ(s.plan.summary.password, wan::kPasswordMask);
    // The summary shows the server exactly as it was typed.
    EXPECT_EQ(s.plan.summary.vpnServer, c.server);
  }
}

TEST(HqlScript, L2tpWritesItsTunnelThenThePptpLines) {
  TSetup state;
  state.ManualMode = true;
  state.WanType = hqlwan::kL2tp;
  state.WanVpn = {.Server = "l2tp.example.net", .Login = "eve", .Password = "pw"};
  const Script s = Render(state);
  // Only the lines from the tunnel's first line onward are compared; what comes before is not
  // checked here.
  const auto from = std::find(s.lines.begin(), s.lines.end(), "l2tp index 1");
  ASSERT_NE(from, s.lines.end());
  EXPECT_EQ(std::vector<std::string>(from, s.lines.end()),
            (std::vector<std::string>{
                "l2tp index 1", "l2tp name eve", "l2tp password pw", "l2tp peerip l2tp.example.net",
                "l2tp retransmit 5", "l2tp hello 60", "l2tp save", "l2tp active on",
                "wan node index 1", "wan encap l2tp", "wan ppp user eve", "wan ppp password pw",
                "wan ppp idletime 0", "wan ip dynamic", "wan vpnip dynamic",
                "wan pptp server domain l2tp.example.net", "wan save", "wan node dial"}));
}

// PPPoE without a WAN address of its own: no routes, no gateway, the DHCP server off last.
TEST(HqlScript, PppoeWithoutAWanAddressEndsWithTheDhcpServerOff) {
  // Not in manual mode, so the PPPoE account is taken from the channel's login and password.
  TSetup state;
  state.WanType = hqlwan::kPppoe;
  state.WanPppoe.NoWanIp = true;
  state.ChannelLogin = "tariff-user";
  state.ChannelPassword = "tariff-pass";
  // A route is added, yet no "ip sroute" line follows the nailed-up block.
  AddRoute(state, "10.10.0.0", "255.255.0.0");
  const Script s = Render(state);
  const auto from = std::find(s.lines.begin(), s.lines.end(), "wan nailedup load");
  ASSERT_NE(from, s.lines.end());
  EXPECT_EQ(std::vector<std::string>(from, s.lines.end()),
            (std::vector<std::string>{
                "wan nailedup load", "wan nailedup yes", "wan nailedup save", "wan node index 1",
                "wan encap pppoe", "wan ppp user tariff-user", "wan ppp password tariff-pass",
                "wan ppp idletime 0", "wan ip dynamic", "wan vpnip dynamic", "wan save",
                "wan node dial", "wan pppoe service \"\"", "ip dhcp wan off"}));
  // The account came from the channel, so the plan carries no login of its own.
  EXPECT_FALSE(s.plan.login.has_value());
}

TEST(HqlScript, ThreeRoutesGoToSlotsTwoToFour) {
  TSetup state;
  state.ManualMode = true;
  state.WanType = hqlwan::kPptp;
  state.WanVpn = {.Server = "1.2.3.4", .Login = "bob", .Password = "pw"};
  AddRoute(state, "10.10.0.0", "255.255.0.0");
  AddRoute(state, "10.20.0.0", "255.255.255.0");
  AddRoute(state, "172.16.0.0", "255.240.0.0");
  // write=true asks for the routes to be written, with gate as their next hop.
  const Script s = Render(state, {.write = true, .gate = "10.64.0.1"});
  // The first "wan node dial" is the head's fourth line, so the search for the second dial starts
  // just after it.
  const auto from = std::find(s.lines.begin(), s.lines.end(), "wan node dial") + 1;
  const auto dial = std::find(from, s.lines.end(), "wan node dial");
  ASSERT_NE(dial, s.lines.end());
  EXPECT_EQ(std::vector<std::string>(dial + 1, s.lines.end()),
            (std::vector<std::string>{
                "ip sroute load 2", "ip sroute name 2", "ip sroute active yes",
                "ip sroute dest 10.10.0.0/16 10.64.0.1", "ip sroute save", "ip sroute load 3",
                "ip sroute name 3", "ip sroute active yes", "ip sroute dest 10.20.0.0/24 10.64.0.1",
                "ip sroute save", "ip sroute load 4", "ip sroute name 4", "ip sroute active yes",
                "ip sroute dest 172.16.0.0/12 10.64.0.1", "ip sroute save"}));
}

// A value never makes a line of its own nor loses "<...>"; a line end in it sends nothing.
TEST(HqlScript, ValuesStayWholeOrStopTheScript) {
  TSetup state;
  state.ManualMode = true;
  state.WanType = hqlwan::kPppoe;
  state.WanPppoe.Login = "a$b<c>";
  // A CR LF inside a value would begin a new console line, so rendering throws instead.
  state.WanPppoe.Password = "x\r\nsys default";
  EXPECT_THROW(Render(state), CommandValueError);
  state.WanPppoe.Password = "p<w>$d";
  const Script s = Render(state);
  // The characters "$", "<" and ">" pass through untouched inside the login.
  EXPECT_NE(std::find(s.lines.begin(), s.lines.end(), "wan ppp user a$b<c>"), s.lines.end());
  EXPECT_NE(std::find(s.lines.begin(), s.lines.end(), "wan ppp password p<w>$d"), s.lines.end());
  // A server or DNS server that is no address or host name goes into no line.
  TSetup vpn;
  vpn.ManualMode = true;
  vpn.WanType = hqlwan::kPptp;
  vpn.WanVpn.Login = "bob";
  vpn.WanVpn.Password = "pw";
  // Each bad server is tried for PPTP and then for L2TP. The type is set back to PPTP so the next
  // server starts from the same setup. The bad servers include trailing words, an octet over 255,
  // a three-part number, the loopback address and an empty label.
  for (const char* server :
       {"vpn.example.net sys default", "300.1.1.1", "1.2.3", "127.0.0.1", "vpn..example.net"}) {
    vpn.WanVpn.Server = server;
    EXPECT_THROW(Render(vpn), CommandValueError) << server;
    vpn.WanType = hqlwan::kL2tp;
    EXPECT_THROW(Render(vpn), CommandValueError) << server << ", L2TP";
    vpn.WanType = hqlwan::kPptp;
  }
  TSetup dns;
  dns.ManualMode = true;
  dns.WanIpSettings.DnsAuto = false;
  dns.WanIpSettings.Static = true;
  dns.WanIpSettings = {.Static = true,
                       .DnsAuto = false,
                       .Ip = "198.51.100.7",
                       .Mask = "255.255.255.0",
                       .Gate = "198.51.100.1",
                       .Dns1 = "8.8.8.8 1"};
  // A DNS server followed by a blank and more text is rejected like a bad VPN server.
  EXPECT_THROW(Render(dns), CommandValueError);
}

// Type 7 matches no known WAN type.
TEST(HqlScript, AnUnknownTypeHasNoLine) {
  TSetup state;
  state.WanType = 7;
  const Script s = Render(state);
  // Not even the head lines are written for an unknown type.
  EXPECT_TRUE(s.lines.empty());
  EXPECT_TRUE(s.plan.unknownType);
}

// A line the router leaves unanswered, skipped by the set-up: the result page marks as not
// confirmed the values that line writes, and only those.
void TariffDynamicEthernet(TSetup& state) {
  // Not in manual mode, matching the provider's dynamic Ethernet of test 244.
  state.WanType = hqlwan::kEthernet;
  state.WanIpSettings.DnsAuto = false;
}

// A manual PPTP setup whose server is a name, so it goes out on the "server domain" line.
void ManualPptp(TSetup& state) {
  state.ManualMode = true;
  state.WanType = hqlwan::kPptp;
  state.WanVpn = {.Server = "vpn.example.net", .Login = "bob", .Password = "Pa$$w0rd"};
}

// Adds a fixed address with automatic DNS on top of the PPTP setup.
void ManualPptpFixed(TSetup& state) {
  ManualPptp(state);
  state.WanIpSettings = {.Static = true,
                         .DnsAuto = true,
                         .Ip = "198.51.100.7",
                         .Mask = "255.255.255.0",
                         .Gate = "198.51.100.1"};
}

// Reuses the PPTP server and account, so the L2TP tunnel lines carry the same values.
void ManualL2tp(TSetup& state) {
  ManualPptp(state);
  state.WanType = hqlwan::kL2tp;
}

// A service name is given, but UseServiceName stays false, so the empty service line is written.
void ManualPppoe(TSetup& state) {
  state.ManualMode = true;
  state.WanType = hqlwan::kPppoe;
  state.WanPppoe = {.Login = "alice", .Password = "pw", .ServiceName = "svc"};
}

void ManualPppoeWithService(TSetup& state) {
  ManualPppoe(state);
  state.WanPppoe.UseServiceName = true;
}

// The three page keys that a WAN address line confirms together.
const std::vector<std::string> kAddress = {"WAN_IP", "WAN_MASK", "WAN_GATE"};

// Parameterised over SkippedCase: a name, a setup function, the skipped lines and the keys
// expected to be unconfirmed.
class HqlSkippedLine : public ::testing::TestWithParam<SkippedCase> {};

// Builds and renders directly, without Render, so the RenderedPlan is kept for SkippedValuesOf.
// That call maps the skipped lines to the values they write, and ShownKeys turns those values into
// the page's keys.
TEST_P(HqlSkippedLine, MarksTheValuesItWritesAsNotConfirmed) {
  const SkippedCase& c = GetParam();
  TSetup state;
  c.set(state);
  const hqlwan::HqlScript script = hqlwan::BuildScript(state, {}, {}, Lookup);
  const wan::RenderedPlan rendered = wan::RenderScript(script.lines, Lookup);
  EXPECT_EQ(wan::ShownKeys(SkippedValuesOf(rendered, c.skipped)), c.unconfirmed);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HqlSkippedLine,
    ::testing::Values(
        // Each DNS server has its own line.
        SkippedCase{"TheFirstDnsServer",
                    ManualStaticEthernet,
                    {"ip dns edit 0 1 198.51.100.53"},
                    {"WAN_DNS_1"}},
        SkippedCase{
            "AnEmptySecondDnsServer", ManualStaticEthernet, {"ip dns edit 1 2"}, {"WAN_DNS_2"}},
        SkippedCase{"TheThirdAutomaticDnsServer",
                    TariffDynamicEthernet,
                    {"ip dns dynamic 2"},
                    {"WAN_DNS_3"}},
        SkippedCase{"TheStaticAddress",
                    ManualStaticEthernet,
                    {"wan node ipaddr ip 198.51.100.7 mask 255.255.255.0 gw 198.51.100.1"},
                    kAddress},
        SkippedCase{"TheDynamicAddress", TariffDynamicEthernet, {"wan ip dynamic"}, kAddress},
        // The WAN's save, the route slots, UPnP and 802.1X write none of the page's values.
        SkippedCase{"TheSaveAndTheRouteSlots",
                    ManualStaticEthernet,
                    {"wan save", "ip sroute active no", "upnp load", "wan 8021x active 0"},
                    {}},
        SkippedCase{"TheLogin", ManualPptp, {"wan ppp user bob"}, {"WAN_LOGIN"}},
        SkippedCase{"ThePassword", ManualPptp, {"wan ppp password Pa$$w0rd"}, {"WAN_PASSWORD"}},
        SkippedCase{"ThePptpServer",
                    ManualPptp,
                    {"wan pptp server domain vpn.example.net"},
                    {"WAN_VPN_SERVER"}},
        SkippedCase{"TheVpnsDynamicAddress", ManualPptp, {"wan vpnip dynamic"}, kAddress},
        // A fixed address of a VPN goes out on two lines after a dynamic one, which writes none.
        SkippedCase{"TheVpnsFixedAddress",
                    ManualPptpFixed,
                    {"wan vpnip ip 198.51.100.7 netmask 255.255.255.0 gw 198.51.100.1"},
                    kAddress},
        SkippedCase{"TheVpnsFixedAddressMode", ManualPptpFixed, {"wan vpnip static"}, kAddress},
        SkippedCase{"TheDynamicLineBeforeAFixedAddress", ManualPptpFixed, {"wan ip dynamic"}, {}},
        SkippedCase{"TheL2tpTunnelsAccountAndServer",
                    ManualL2tp,
                    {"l2tp name bob", "l2tp password Pa$$w0rd", "l2tp peerip vpn.example.net"},
                    {"WAN_VPN_SERVER", "WAN_LOGIN", "WAN_PASSWORD"}},
        SkippedCase{"TheServiceNameTyped",
                    ManualPppoeWithService,
                    {"wan pppoe service svc"},
                    {"WAN_SERVICE_NAME"}},
        // The page names no service it was not given: nothing of it to confirm.
        SkippedCase{"NoServiceName", ManualPppoe, {"wan pppoe service \"\""}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The WAN state poll ----

std::string StateReply(const std::string& line) {
  // Wraps a state line between a mode line and a PPP line, as a whole router reply would look.
  return "WAN node 1 status\r\nEncapsulation mode: PPTP\r\n" + line + "\r\nPPP IP Address = 0\r\n";
}

TEST(HqlPoll, TheLineAfterTheModeLine) {
  // The line right after the one containing "mode:" is returned, without its line end.
  EXPECT_EQ(internetcheck::NextLineAfterMode(StateReply("-3-1")), "-3-1");
  // A "mode:" with nothing before it on its line finds nothing.
  EXPECT_EQ(internetcheck::NextLineAfterMode("mode:\r\n-3\r\n"), "");
  // A mode line with no line after it gives an empty result.
  EXPECT_EQ(internetcheck::NextLineAfterMode("Encapsulation mode: PPTP"), "");
  // A last line with no line end is still read whole.
  EXPECT_EQ(internetcheck::NextLineAfterMode("x mode: y\r\n-3"), "-3");
  // A line ends at a CR or an LF alone too.
  EXPECT_EQ(internetcheck::NextLineAfterMode("x mode: y\n-3-1\nPPP IP Address = 0\n"), "-3-1");
  // Lone CR line ends split the lines too.
  EXPECT_EQ(internetcheck::NextLineAfterMode("x mode: y\r-3\rPPP"), "-3");
}

TEST(HqlPoll, TheNewEntriesDecide) {
  // first: the line of the first reading; nullopt: the router left that reading unanswered.
  const struct {
    const char* name;
    std::optional<std::string> first;
    std::vector<std::string> polls;
    std::optional<int> state;
    int polled;
  } cases[] = {
      {"connected on the second poll", "-3", {"-3-1", "-3-1-1"}, 1, 2},
      {"a one then another entry resets the streak",
       "-3",
       {"-3-1", "-3-1-3", "-3-1-3-1", "-3-1-3-1-1"},
       1,
       4},
      {"refused twice", "-3", {"-3-5", "-3-5-5"}, 5, 2},
      {"a line started again is read from its end", "-3-3-3", {"-1", "-1"}, 1, 2},
      {"no mode line", "", {"nonsense", "nonsense"}, std::nullopt, 2},
      // Refusals from before the check decide nothing, as when the first reading showed them.
      {"a first reading left unanswered: the first answered poll marks the start",
       std::nullopt,
       {"-5-5-3", "-5-5-3-3", "-5-5-3-3-1", "-5-5-3-3-1-1"},
       1,
       4},
  };
  for (const auto& c : cases) {
    // A first reading that was left unanswered is passed in as an empty string.
    internetcheck::ModeLinePoll poll(c.first ? StateReply(*c.first) : std::string());
    std::optional<int> state;
    for (const std::string& line : c.polls) {
      // When the first reading is an empty string, each poll is passed raw with no mode line
      // around it, so no reply holds a mode line. Otherwise each poll is wrapped by StateReply.
      state = poll.Take(c.first && c.first->empty() ? line : StateReply(line));
      // The loop stops at the first decision, so Polls() counts only the polls up to it.
      if (state) break;
    }
    EXPECT_EQ(state, c.state) << c.name;
    EXPECT_EQ(poll.Polls(), c.polled) << c.name;
  }
}

// A line that keeps showing 3 does not decide on its own: after kMaxPolls polls the poll gives up
// with state 3. The cap of 100 ends the loop even if no decision ever comes.
TEST(HqlPoll, ThirtyOnePollsWithoutADecisionLeaveItUndecided) {
  internetcheck::ModeLinePoll poll(StateReply("-3"));
  std::optional<int> state;
  int polls = 0;
  while (!state && polls < 100) {
    ++polls;
    state = poll.Take(StateReply("-3-3"));
  }
  EXPECT_EQ(state, std::optional<int>(3));
  EXPECT_EQ(polls, internetcheck::ModeLinePoll::kMaxPolls);
}

// ---- The verdict ----

TEST(HqlVerdict, WhereTheConnectionBreaks) {
  // Each case sets a WAN state, the type and mode flags, and each check's answer, then gives the
  // expected verdict and the checks asked in order. The letters are N for PC by name, A for PC by
  // address, D for device by name, W for the WAN address and P for the PC pinging the WAN.
  const struct {
    int state;
    bool ethernet, manual, byName, byAddress, deviceByName;
    std::string address;
    bool pingsWan;
    const char* outcome;
    const char* asked;
  } cases[] = {
      {1, false, false, true, false, false, "", false, "InternetConnectionSuccess", "N"},
      {3, false, true, false, false, false, "", false, "STATUS_4M", "N"},
      {3, false, false, false, false, false, "", false, "STATUS_4A", "N"},
      {1, false, false, false, true, true, "", false, "PING_ERROR_PC", "NAD"},
      {1, false, false, false, true, false, "", false, "PING_ERROR_URL_DEVICE", "NAD"},
      {1, false, false, false, false, false, "-", false, "DeviceNotResponse", "NAW"},
      {1, true, true, false, false, false, "10.0.0.2", true, "PING_ERROR_M", "NAWP"},
      {1, true, false, false, false, false, "10.0.0.2", true, "PING_ERROR_A", "NAWP"},
      {1, false, false, false, false, false, "10.64.0.2", true, "PING_ERROR_PROVIDER", "NAWP"},
      {1, true, false, false, false, false, "10.0.0.2", false, "PING_ERROR_DHCP_CLIENT", "NAWP"},
      {1, false, false, false, false, false, "10.64.0.2", false, "PING_ERROR_ORVEK", "NAWP"},
  };
  for (const auto& c : cases) {
    std::string asked;
    internetcheck::PingChecks checks;
    // The comma expression records the letter first and then returns the case's answer, so asked
    // logs the order in which PingVerdict calls each check.
    checks.pcByName = [&] { return asked += 'N', c.byName; };
    checks.pcByAddress = [&] { return asked += 'A', c.byAddress; };
    checks.deviceByName = [&] { return asked += 'D', c.deviceByName; };
    checks.wanAddress = [&] { return asked += 'W', c.address; };
    checks.pcPingsWan = [&](const std::string&) { return asked += 'P', c.pingsWan; };
    // When the WAN address check returns "-", the verdict is the noWanAddress text given here, and
    // the PC ping is never asked.
    EXPECT_EQ(internetcheck::PingVerdict(c.state, c.ethernet, c.manual, checks,
                                         {.noWanAddress = "DeviceNotResponse"}),
              c.outcome);
    // Tracing the cases: state 3 asks only N and gives STATUS_4M or STATUS_4A by the manual flag.
    // A name success stops at N. A name failure with an address success asks D, which picks
    // PING_ERROR_PC or PING_ERROR_URL_DEVICE. Otherwise W and P are asked, and P's answer together
    // with the type picks among the last five outcomes.
    EXPECT_EQ(asked, c.asked) << c.outcome;
  }
}

}  // namespace
