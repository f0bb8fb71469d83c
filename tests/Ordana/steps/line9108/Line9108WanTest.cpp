// What the 9108 routers' steps read and write apart from their sessions: the words of the PPP
// authentication and encryption, the WAN status reply, the connection script as console lines, the
// poll of the PPP progress line and the verdict of the Internet check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/ScriptLines.h"
#include "tests/Ordana/steps/SkippedLines.h"

namespace {

// ---- Words and replies ----

TEST(Line9108Words, AuthenticationAndEncryption) {
  // Codes 0 to 3 each have a word of their own; 4, 5 and -1 all expect "auto", so codes past
  // either end of the named ones read as automatic.
  const std::vector<std::pair<int, std::string>> auth = {
      {0, "pap"},  {1, "chap"}, {2, "mschap1"}, {3, "mschap2"},
      {4, "auto"}, {5, "auto"}, {-1, "auto"}};
  // The code goes into the failure message, so a wrong word names the code that gave it.
  for (const auto& [code, word] : auth) EXPECT_EQ(line9108::PppAuthName(code), word) << code;
  // Here the fallback is "none", not "auto": 5 and -1 both read "none", and 1 alone reads "auto".
  const std::vector<std::pair<int, std::string>> mppe = {
      {0, "none"}, {1, "auto"}, {2, "40"}, {3, "56"}, {4, "128"}, {5, "none"}, {-1, "none"}};
  for (const auto& [code, word] : mppe) EXPECT_EQ(line9108::MppeName(code), word) << code;
}

// The address and gateway keep their last digit; blanks around them go.
TEST(Line9108Replies, TheStatusAddressGatewayAndWanAddress) {
  // Each reply comes with what four readers should take from it: the status address, the gateway,
  // and the WAN address read once for a PPP connection and once not.
  const struct {
    const char* reply;
    std::optional<std::string> address, gate;
    std::string wanPpp, wanIp;
  } cases[] = {
      {"IP address : 10.64.0.2\r\nDefault gateway : 10.64.0.1\r\n", "10.64.0.2", "10.64.0.1", "",
       "10.64.0.2"},
      {"IP address :   10.64.0.2  \r\nDefault gateway :10.64.0.1", "10.64.0.2", "10.64.0.1", "",
       "10.64.0.2"},
      // Tabs pad a value as spaces do.
      {"IP address :\t10.64.0.2\t\r\nDefault gateway : \t10.64.0.1\n", "10.64.0.2", "10.64.0.1", "",
       "10.64.0.2"},
      {"IP address : 0.0.0.0\r\nDefault gateway : 0.0.0.0\r\n", std::nullopt, std::nullopt, "", ""},
      {"IP address : \r\nDefault gateway : none\r\n", std::nullopt, std::nullopt, "", ""},
      {"Default gateway : 10.64.0.300\r\n", std::nullopt, std::nullopt, "", ""},
      {"PPP IP address : 10.64.0.9 \r\n", "10.64.0.9", std::nullopt, "10.64.0.9", "10.64.0.9"},
      {"Invalid command\r\n", std::nullopt, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(line9108::ReadStatusAddress(c.reply), c.address) << c.reply;
    EXPECT_EQ(line9108::ReadStatusGateway(c.reply), c.gate) << c.reply;
    EXPECT_EQ(line9108::ReadWanAddress(c.reply, true), c.wanPpp) << c.reply;
    EXPECT_EQ(line9108::ReadWanAddress(c.reply, false), c.wanIp) << c.reply;
  }
  // Only the mode's word decides: "Static" gives true and "Dynamic" gives false.
  EXPECT_TRUE(line9108::ShowsStaticMode("Address mode : Static\r\n"));
  EXPECT_FALSE(line9108::ShowsStaticMode("Address mode : Dynamic\r\n"));
}

// ---- The PPP progress line ----

std::string Status(const std::vector<std::string>& below) {
  // Builds a status reply: the address block, the "DNS Mode :" line the state line is looked for
  // below, then each given line closed by CR LF, and last a prompt with no line end.
  std::string reply = "IP address : 10.64.0.2\r\nDefault gateway : 10.64.0.1\r\nDNS Mode :\r\n";
  for (const std::string& line : below) reply += line + "\r\n";
  return reply + "SALVANTO> ";
}

// ReadStateLine skips the line right after "DNS Mode :" and returns the first line below it that
// begins with "-", or "" when none is found within reach.
TEST(Line9108StateLine, TheFirstDashLineBelowTheSkippedOne) {
  // "Primary DNS" is the skipped line, so "-3" is the first one looked at.
  EXPECT_EQ(line9108::ReadStateLine(Status({"Primary DNS", "-3"})), "-3");
  // The line right after the marker is skipped even when it begins with "-".
  EXPECT_EQ(line9108::ReadStateLine(Status({"-1", "text", "-3-1"})), "-3-1");
  // "x" is skipped and "a" and "b" do not begin with "-", so "-5", the fourth line below the
  // marker, is taken.
  EXPECT_EQ(line9108::ReadStateLine(Status({"x", "a", "b", "-5"})), "-5");
  // Twelve lines are looked at after the skipped one; the thirteenth is not.
  std::vector<std::string> far(13, "text");
  far.push_back("-3");
  EXPECT_EQ(line9108::ReadStateLine(Status(far)), "");
  // With one "text" line fewer, the "-3" is the twelfth looked at and is found.
  far.erase(far.begin());
  EXPECT_EQ(line9108::ReadStateLine(Status(far)), "-3");
  // There is no "DNS Mode :" line, so nothing is read even though a dash line is there.
  EXPECT_EQ(line9108::ReadStateLine("IP address : 10.64.0.2\r\n-3\r\n"), "");
  // Only the skipped line is below the marker, and the prompt does not begin with "-", so the
  // result is "".
  EXPECT_EQ(line9108::ReadStateLine(Status({"x"})), "");
  // A line ends at a CR or an LF: no CR stays in the state line, a bare one ends it.
  EXPECT_EQ(line9108::ReadStateLine(Status({"x", "-3-1\r"})), "-3-1");
  // LF alone ends lines as CR LF does.
  EXPECT_EQ(line9108::ReadStateLine("IP address : 10.64.0.2\nDNS Mode :\nx\n-3\n"), "-3");
  // CR alone ends lines too, and the marker may be the reply's first line; "-3-1" is taken and the
  // "-5" after it is never reached.
  EXPECT_EQ(line9108::ReadStateLine("DNS Mode :\rx\r-3-1\r-5\r"), "-3-1");
}

// CountMarks counts each place the mark stands in the text: "-5-5" holds two, "-3-5-1-5" holds
// two, and in "--5" only the "-5" at the end counts.
TEST(Line9108StateLine, TheMarksAreCountedEachOnce) {
  const struct {
    const char* text;
    int count;
  } cases[] = {{"-5-5", 2}, {"-3-5-1-5", 2}, {"-5", 1}, {"-3-1", 0}, {"", 0}, {"--5", 1}};
  for (const auto& c : cases) EXPECT_EQ(line9108::CountMarks(c.text, "-5"), c.count) << c.text;
  // An empty mark counts 0 rather than matching at every place.
  EXPECT_EQ(line9108::CountMarks("-5", ""), 0);
}

// The polls' state line readings, first the one before the polls; the state and the poll that
// decides it. firstAnswered clear: the router left the first reading unanswered.
struct PollCase {
  const char* what;
  // The state line's text at each reading; the first is what the poll is built from.
  std::vector<std::string> lines;
  // The state expected once the polls stop; nullopt would mean no poll gave one.
  std::optional<int> state;
  // The index in lines of the reading that gave the state; 0 means First() gave it.
  int decidedAt;
  // When false, the poll is built from an empty reply, as if the router had not answered the first
  // reading.
  bool firstAnswered = true;
};

TEST(Line9108Poll, TheAddedPartDecides) {
  const PollCase cases[] = {
      {"up at the first look", {"-3-1"}, 1, 0},
      {"a 1 followed by a 0 is no connection", {"-1-0", "-1-0-3-1"}, 1, 1},
      {"the new part ends in -1", {"-3", "-3-3", "-3-3-1"}, 1, 2},
      {"-5 at the end gives 5 at once", {"-3", "-3-5"}, 5, 1},
      {"a second -5 added", {"-3", "-3-5-3", "-3-5-3-5-3"}, 5, 2},
      {"a single -5 counts from the fifth poll",
       {"-3", "-3-5-3", "-3-5-3-3", "-3-5-3-3-3", "-3-5-3-3-3-3", "-3-5-3-3-3-3-3"},
       5,
       5},
      {"an old -5 before the first look does not count",
       {"-5-3", "-5-3-3", "-5-3-3-3", "-5-3-3-3-3", "-5-3-3-3-3-3", "-5-3-3-3-3-3-3", "-5-3-3-1"},
       1,
       6},
      {"a shorter line is read from its own length", {"-3-3-3", "-3", "-3-1"}, 1, 2},
      // Refusals from before the check decide nothing, as when the first reading showed them.
      {"a first reading left unanswered: the first answered poll marks the start",
       {"", "-5-5-3", "-5-5-3-3", "-5-5-3-3-1"},
       1,
       3,
       false},
      {"a first reading left unanswered: the first answered poll shows it up",
       {"", "-3-1"},
       1,
       1,
       false},
  };
  // Each case builds a poll from its first reading and asks First(), then feeds the later readings
  // in order through Take(), each wrapped in a full status reply.
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An unanswered first reading is passed as an empty reply, so the start is taken from the
    // first poll that answers.
    line9108::PppStatePoll poll(c.firstAnswered ? Status({"Primary DNS", c.lines.front()})
                                                : std::string());
    std::optional<int> state = poll.First();
    int at = 0;
    for (std::size_t i = 1; i < c.lines.size() && !state; ++i) {
      state = poll.Take(Status({"Primary DNS", c.lines[i]}));
      // at keeps the index of the last reading fed, which is where the state came when one did.
      at = static_cast<int>(i);
    }
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(at, c.decidedAt);
  }
}

// The polls run out with the state undecided (3), missed polls counted with the others.
TEST(Line9108Poll, ThirtyOnePollsWithoutADecisionLeaveItUndecided) {
  // The poll starts from "-3" and each poll adds another "-3", so no added part ever holds a -1 or
  // a -5.
  line9108::PppStatePoll poll(Status({"Primary DNS", "-3"}));
  std::string line = "-3";
  std::optional<int> state;
  for (int i = 1; i <= 30; ++i) {
    line += "-3";
    // i % 7 == 0 at 7, 14, 21 and 28, so four polls are missed; with the 26 read ones they make 30
    // polls, none of which gives a state.
    state = i % 7 == 0 ? poll.Missed() : poll.Take(Status({"Primary DNS", line}));
    ASSERT_EQ(state, std::nullopt) << "poll " << i;
  }
  // The 31st poll runs the polls out and gives 3, the undecided state; Polls() counts the missed
  // polls along with the read ones.
  EXPECT_EQ(poll.Take(Status({"Primary DNS", line + "-3"})), 3);
  EXPECT_EQ(poll.Polls(), 31);
}

// ---- The verdict of the Internet check ----

// Where the connection breaks, in the line's own names, and where a stop asked during a check
// ends the verdict: no later check is asked. stopAt names the check during which the stop comes
// (N the PC by name, A by address, W the router's WAN address; blank: none).
TEST(Line9108Verdict, WhereItBreaksOrWhereAStopEndsIt) {
  using internetcheck::VerdictStop;
  // A case holds the check the stop comes during, the PPP state, whether the line is Ethernet,
  // each check's answer, the expected outcome name, where a stop ended the verdict, and the
  // letters of the checks asked, in order.
  const struct {
    char stopAt;
    int state;
    bool ethernet, byName, byAddress, deviceByName;
    std::string address;
    bool pingsWan;
    const char* outcome;
    VerdictStop stoppedAt;
    const char* asked;
  } cases[] = {
      {' ', 1, false, true, false, false, "", false, "InternetConnectionSuccess", VerdictStop::None,
       "N"},
      {' ', 3, false, false, false, false, "", false, "STATUS_4", VerdictStop::None, "N"},
      {' ', 1, false, false, true, true, "", false, "PING_ERROR_PC", VerdictStop::None, "NAD"},
      {' ', 1, false, false, true, false, "", false, "PING_ERROR_URL_DEVICE", VerdictStop::None,
       "NAD"},
      {' ', 1, false, false, false, false, "-", false, "DeviceNotResponse", VerdictStop::None,
       "NAW"},
      {' ', 1, true, false, false, false, "10.0.0.2", true, "PING_ERROR", VerdictStop::None,
       "NAWP"},
      {' ', 1, false, false, false, false, "10.64.0.2", true, "PING_ERROR_PROVIDER",
       VerdictStop::None, "NAWP"},
      {' ', 1, true, false, false, false, "10.0.0.2", false, "PING_ERROR_DHCP_CLIENT",
       VerdictStop::None, "NAWP"},
      {' ', 1, false, false, false, false, "10.64.0.2", false, "PING_ERROR_ORVEK",
       VerdictStop::None, "NAWP"},
      // The PC reaching the Internet by name decides before any stop.
      {'N', 1, false, true, false, false, "", false, "InternetConnectionSuccess", VerdictStop::None,
       "N"},
      {'N', 1, false, false, true, true, "", false, "", VerdictStop::PcPings, "N"},
      // A connection that never came up is not named once the step is to stop.
      {'N', 3, false, false, false, false, "", false, "", VerdictStop::PcPings, "N"},
      {'A', 1, false, false, true, true, "", false, "", VerdictStop::RouterPings, "NA"},
      {'A', 1, false, false, false, false, "10.0.0.2", true, "", VerdictStop::PcPings, "NA"},
      {'W', 1, false, false, false, false, "-", false, "", VerdictStop::WanAddress, "NAW"},
      {'W', 1, false, false, false, false, "10.0.0.2", true, "", VerdictStop::WanAddress, "NAW"},
  };
  // The order of the plain cases: the PC by name (N) reaching out gives success; otherwise state 3
  // gives STATUS_4; otherwise the PC by address (A) decides. If it passes, the device-by-name
  // check (D) gives PING_ERROR_PC or PING_ERROR_URL_DEVICE. If it fails, the WAN address (W) is
  // read, "-" giving DeviceNotResponse; otherwise the PC pings it (P), and Ethernet and that ping
  // choose among the four PING_ERROR names.
  for (const auto& c : cases) {
    std::string asked;
    bool stop = false;
    // Records the letter of each check asked, and latches stop once the case's stop check has run,
    // so stopped() is false before that check and true from it on.
    const auto ask = [&](char check) {
      asked += check;
      stop = stop || check == c.stopAt;
    };
    internetcheck::PingChecks checks;
    // The comma operator records the check first and then returns the case's answer.
    checks.pcByName = [&] { return ask('N'), c.byName; };
    checks.pcByAddress = [&] { return ask('A'), c.byAddress; };
    checks.deviceByName = [&] { return ask('D'), c.deviceByName; };
    checks.wanAddress = [&] { return ask('W'), c.address; };
    checks.pcPingsWan = [&](const std::string&) { return ask('P'), c.pingsWan; };
    // In the stop cases the asked letters end with the stop check's own, so no check is asked once
    // stopped() turns true.
    checks.stopped = [&] { return stop; };
    // The third argument is false in every case here; VerdictNames() supplies this line's outcome
    // names.
    const internetcheck::Verdict verdict =
        internetcheck::VerdictOrStop(c.state, c.ethernet, false, checks, line9108::VerdictNames());
    // Joins the stop letter, the expected letters and the outcome, so a failure names its case.
    const std::string name = std::string(1, c.stopAt) + c.asked + " " + c.outcome;
    EXPECT_EQ(verdict.outcome, c.outcome) << name;
    // A stop during A gives RouterPings when the PC reached the address and PcPings when it did
    // not; a stop during W gives WanAddress whatever address was read.
    EXPECT_EQ(verdict.stoppedAt, c.stoppedAt) << name;
    EXPECT_EQ(asked, c.asked) << name;
  }
}

// ---- The connection script ----

const std::map<std::string, std::string> kTexts = {
    {"WAN_SROUTE/CLEAR_ALL", "ip sroute clearall"},
    {"WAN_SROUTE/ENABLE", "ip sroute enable"},
    {"WAN_SROUTE/ADD", "ip sroute add"},
    {"WAN/UPNP_DISABLE", "ip upnp disable"},
    {"WAN/DNS", "wan dns"},
    {"WAN/NONE", "wan ip none"},
    {"WAN_PPP/AUTH_USER", "wan ppp username"},
    {"WAN_PPP/AUTH_PASS", "wan ppp passwd"},
    {"WAN_PPP/NONE", "wan ppp mode none"},
    {"WAN_PPP/PPPoE", "wan ppp mode pppoe"},
    {"WAN_PPP/PPTP", "wan ppp mode pptp"},
    {"WAN_PPP/L2TP", "wan ppp mode l2tp"},
    {"WAN_PPP/DYNAMIC", "wan ppp ip dynamic"},
    {"WAN_PPP/STATIC", "wan ppp ip static"},
    {"WAN_PPP/SERVICE_NAME", "wan ppp service"},
    {"WAN_PPP/AUTH_TYPE", "wan ppp auth"},
    {"WAN_PPP/AUTH_MPPE", "wan ppp mppe"},
    {"WAN_PPP/PPTP_SERVER", "wan ppp server"},
    {"WAN_PPP/L2TP_SERVER", "wan ppp server"},
};

// Joins section and key with "/" to find the console text in kTexts, giving nullopt for an unknown
// pair. Both tunnel server keys give the same "wan ppp server" text.
std::optional<std::string> Lookup(const std::string& section, const std::string& key) {
  const auto it = kTexts.find(section + "/" + key);
  if (it == kTexts.end()) return std::nullopt;
  return it->second;
}

// The console lines of a script and the plan built with it, which the result-page tests read.
struct Rendered {
  std::vector<std::string> lines;
  wan::WanPlan plan;
};

// Builds the script with the gateway given (none by default) and an empty third argument, turns
// its keyed lines into console text through Lookup, and fails the test if any key had no text.
Rendered Render(const TSetup& state, const std::optional<std::string>& gate = std::nullopt) {
  line9108::Script script = line9108::BuildScript(state, gate, {});
  const wan::RenderedPlan rendered = wan::RenderScript(script.lines, Lookup);
  EXPECT_TRUE(rendered.missing.empty());
  // The plan is moved out of the script, which is not used afterwards.
  return {rendered.lines, std::move(script.plan)};
}

// Every script here starts by clearing and enabling the static routes and disabling UPnP; Head
// puts those three lines before the lines a case adds.
std::vector<std::string> Head(const std::vector<std::string>& rest) {
  std::vector<std::string> lines = {"ip sroute clearall", "ip sroute enable", "ip upnp disable"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// The mask goes into Bits as given; nothing is checked here, so a bad net reaches the script
// unchanged.
void AddRoute(TSetup& state, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  state.Routes.push_back(std::move(route));
}

// A static address with a fixed address, mask and gateway; the three DNS servers default to empty,
// and dnsAuto sets the automatic box.
TWLAN_IP StaticAddress(bool dnsAuto, std::string dns1 = {}, std::string dns2 = {},
                       std::string dns3 = {}) {
  return {.Static = true,
          .DnsAuto = dnsAuto,
          .Ip = "198.51.100.7",
          .Mask = "255.255.255.0",
          .Gate = "198.51.100.1",
          .Dns1 = std::move(dns1),
          .Dns2 = std::move(dns2),
          .Dns3 = std::move(dns3)};
}

// Manual PPPoE with a login and password, no service name, and safe mode left as TSetup gives it;
// the cases expect "wan ppp auth chap" and an empty service from it.
void ManualPppoe(TSetup& s) {
  s.ManualMode = true;
  s.WanType = line9108::kPppoe;
  s.WanPppoe.Login = "alice";
  s.WanPppoe.Password = "Pa55-word";
}

// PPPoE from the tariff: the account comes from the channel fields, and ChannelAuthType 3 renders
// "mschap2", the word PppAuthName gives for 3.
void TariffPppoe(TSetup& s) {
  s.WanType = line9108::kPppoe;
  s.ChannelLogin = "bob";
  s.ChannelPassword = "tariff-pw";
  s.ChannelAuthType = 3;
}

// A tariff static address: the Fixed fields, not WanIpSettings, give the address line, and Dns1
// alone gives the manual DNS line. WanType is left as TSetup gives it, and the cases expect
// Ethernet lines from it.
void TariffStaticEthernet(TSetup& s) {
  s.WanIpSettings.Static = true;
  s.WanIpSettings.DnsAuto = false;
  s.FixedWanIp = "203.0.113.5";
  s.FixedWanMask = "255.255.255.252";
  s.FixedWanGate = "203.0.113.6";
  s.Dns1 = "203.0.113.53";
}

TEST(Line9108Script, ByTypeAndMode) {
  const struct {
    const char* what;
    std::function<void(TSetup&)> set;
    std::vector<std::string> lines;
  } cases[] = {
      {"Ethernet, dynamic", [](TSetup& s) { s.WanType = line9108::kEthernet; },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode none"})},
      {"Ethernet, manual static, an empty DNS list",
       [](TSetup& s) {
         // A static address with the automatic box clear but no server still renders "wan dns
         // auto".
         s.ManualMode = true;
         s.WanIpSettings = StaticAddress(false);
       },
       Head({"wan dns auto", "wan ppp ip static 198.51.100.7 255.255.255.0 198.51.100.1",
             "wan ppp mode none"})},
      {"Ethernet, manual static, three DNS servers",
       [](TSetup& s) {
         s.ManualMode = true;
         // The empty second server is dropped from the console line, so only two addresses follow
         // "wan dns manual".
         s.WanIpSettings = StaticAddress(false, "8.8.8.8", "", "1.1.1.1");
       },
       Head({"wan dns manual 8.8.8.8 1.1.1.1",
             "wan ppp ip static 198.51.100.7 255.255.255.0 198.51.100.1", "wan ppp mode none"})},
      {"Ethernet, the tariff's static address and DNS servers", TariffStaticEthernet,
       Head({"wan dns manual 203.0.113.53",
             "wan ppp ip static 203.0.113.5 255.255.255.252 203.0.113.6", "wan ppp mode none"})},
      {"PPPoE, manual, safe mode, no service name", ManualPppoe,
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pppoe", "wan ppp service \"\"",
             "wan ppp username alice", "wan ppp passwd Pa55-word", "wan ppp auth chap"})},
      // The service name typed on the PPPoE page, not a tunnel server typed on another page.
      {"PPPoE without a WAN address, manual, no safe mode, a service name",
       [](TSetup& s) {
         // With safe mode cleared the script renders "auth pap" where ManualPppoe renders "auth
         // chap"; NoWanIp adds "wan ip none" after the dynamic address line.
         s.ManualMode = true;
         s.WanType = line9108::kPppoe;
         s.WanPppoe.NoWanIp = true;
         s.WanPppoe.SafeMode = false;
         s.WanPppoe.Login = "alice";
         s.WanPppoe.Password = "pw";
         s.WanPppoe.UseServiceName = true;
         s.WanPppoe.ServiceName = "isp-service";
         s.WanVpn.Server = "vpn.example.net";
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ip none", "wan ppp mode pppoe",
             "wan ppp service isp-service", "wan ppp username alice", "wan ppp passwd pw",
             "wan ppp auth pap"})},
      {"PPPoE from the tariff", TariffPppoe,
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pppoe", "wan ppp service \"\"",
             "wan ppp username bob", "wan ppp passwd tariff-pw", "wan ppp auth mschap2"})},
      {"PPPoE, manual, a service name typed but its box left clear",
       [](TSetup& s) {
         // A service name is typed but UseServiceName is left clear, so the service is sent empty,
         // and WanVpn.Server is not used in its place.
         s.ManualMode = true;
         s.WanType = line9108::kPppoe;
         s.WanPppoe.Login = "alice";
         s.WanPppoe.Password = "Pa55-word";
         s.WanPppoe.ServiceName = "isp-service";
         s.WanVpn.Server = "vpn.example.net";
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pppoe", "wan ppp service \"\"",
             "wan ppp username alice", "wan ppp passwd Pa55-word", "wan ppp auth chap"})},
      {"PPPoE from the tariff, with the tariff's service name",
       [](TSetup& s) {
         // For tariff PPPoE the service name comes from WanVpn.Server.
         s.WanType = line9108::kPppoe;
         s.WanVpn.Server = "tariff-service";
         s.ChannelLogin = "bob";
         s.ChannelPassword = "tariff-pw";
         s.ChannelAuthType = 3;
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pppoe",
             "wan ppp service tariff-service", "wan ppp username bob", "wan ppp passwd tariff-pw",
             "wan ppp auth mschap2"})},
      {"PPTP, manual, MPPE 128",
       [](TSetup& s) {
         // AuthType 2 renders "mschap1" and Encryption 4 renders "mppe 128", the words PppAuthName
         // and MppeName give for those codes.
         s.ManualMode = true;
         s.WanType = line9108::kPptp;
         s.WanVpn = {.Server = "vpn.example.net",
                     .Login = "carol",
                     .Password = "vpw",
                     .AuthType = 2,
                     .Encryption = 4};
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pptp",
             "wan ppp server vpn.example.net", "wan ppp username carol", "wan ppp passwd vpw",
             "wan ppp auth mschap1", "wan ppp mppe 128"})},
      {"PPTP from the tariff",
       [](TSetup& s) {
         // Tariff PPTP without an encryption still sends an mppe line, "none", and ChannelAuthType
         // 0 gives "pap".
         s.WanType = line9108::kPptp;
         s.WanVpn.Server = "10.1.2.3";
         s.ChannelLogin = "bob";
         s.ChannelPassword = "tpw";
         s.ChannelAuthType = 0;
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode pptp", "wan ppp server 10.1.2.3",
             "wan ppp username bob", "wan ppp passwd tpw", "wan ppp auth pap",
             "wan ppp mppe none"})},
      {"L2TP, manual",
       [](TSetup& s) {
         // L2TP sends no mppe line, and AuthType 1 renders "auth auto", where PppAuthName(1) gives
         // "chap".
         s.ManualMode = true;
         s.WanType = line9108::kL2tp;
         s.WanVpn = {
             .Server = "l2tp.example.net", .Login = "dan", .Password = "lpw", .AuthType = 1};
       },
       Head({"wan dns auto", "wan ppp ip dynamic", "wan ppp mode l2tp",
             "wan ppp server l2tp.example.net", "wan ppp username dan", "wan ppp passwd lpw",
             "wan ppp auth auto"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh TSetup for each case, so no setting carries over from the one before.
    TSetup state;
    c.set(state);
    EXPECT_EQ(Render(state).lines, c.lines);
  }
}

// The tariff's fixed address over a static setting whose automatic box is clear; no DNS server is
// set, so each case's own Dns1 decides what is shown.
void TariffStatic(TSetup& state) {
  state.WanIpSettings = StaticAddress(false);
  state.FixedWanIp = "203.0.113.5";
  state.FixedWanMask = "255.255.255.252";
  state.FixedWanGate = "203.0.113.6";
}

// The result page's DNS servers are those the router was given; where it takes them
// automatically (no address, the automatic box, or no server at all) it says so.
TEST(Line9108Script, TheResultPageShowsTheDnsTheRouterTakes) {
  using Dns = std::vector<std::string>;
  // "AUTOMATICLY" in all three places is what the page shows when the router takes its servers
  // automatically.
  const Dns automatic = {"AUTOMATICLY", "AUTOMATICLY", "AUTOMATICLY"};
  const struct {
    const char* what;
    std::function<void(TSetup&)> set;
    Dns shown;
  } cases[] = {
      {"a dynamic address", [](TSetup&) {}, automatic},
      {"the tariff's static address, the automatic box",
       [](TSetup& s) {
         TariffStatic(s);
         // The automatic box wins over the tariff's Dns1.
         s.WanIpSettings.DnsAuto = true;
         s.Dns1 = "203.0.113.53";
       },
       automatic},
      {"manual, a static address, no server",
       [](TSetup& s) {
         s.ManualMode = true;
         s.WanIpSettings = StaticAddress(false);
       },
       automatic},
      {"manual, a static address, two servers",
       [](TSetup& s) {
         s.ManualMode = true;
         // The page keeps the gap: the empty second server shows as "", unlike the console line,
         // which drops it.
         s.WanIpSettings = StaticAddress(false, "8.8.8.8", "", "1.1.1.1");
       },
       {"8.8.8.8", "", "1.1.1.1"}},
      {"the tariff's static address, no server", TariffStatic, automatic},
      {"the tariff's static address, its server",
       [](TSetup& s) {
         // A tariff gives one server: the second shows empty and the third "NOT_USED".
         TariffStatic(s);
         s.Dns1 = "203.0.113.53";
       },
       {"203.0.113.53", "", "NOT_USED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSetup state;
    // Ethernet is set before each case's own settings, which may add to it.
    state.WanType = line9108::kEthernet;
    c.set(state);
    const wan::WanSummary& shown = Render(state).plan.summary;
    EXPECT_EQ((Dns{shown.dns1, shown.dns2, shown.dns3}), c.shown);
  }
}

TEST(Line9108Script, TheResultPageNeverShowsThePassword) {
  TSetup state;
  state.ManualMode = true;
  state.WanType = line9108::kPppoe;
  state.WanPppoe.Login = "alice";
  state.WanPppoe.Password = "Pa55-word";
  const Rendered r = Render(state);
  EXPECT_EQ(r.plan.summary.login, "alice");
  // The summary shows the mask in place of the password, while the login is shown as typed.
  EXPECT_EQ(r.plan.summary.password, wan::kPasswordMask);
  // The summary names the authentication in capitals, "CHAP", not with the console word "chap".
  EXPECT_EQ(r.plan.summary.authType, "CHAP");
  EXPECT_EQ(r.plan.summary.wanIp, "AUTOMATICLY");
  // The plan carries the login apart from its summary as well.
  EXPECT_EQ(r.plan.login, "alice");
}

// The routes go through the gateway given, in list order; a route no line can take is left out.
TEST(Line9108Script, RoutesThroughTheGateway) {
  TSetup state;
  state.WanType = line9108::kPppoe;
  state.ChannelLogin = "alice";
  state.ChannelPassword = "Pa55-word";
  // Three routes, the middle one with a net no line can take.
  AddRoute(state, "10.0.0.0", "255.0.0.0");
  AddRoute(state, "bad", "255.0.0.0");
  AddRoute(state, "172.16.0.0", "255.240.0.0");
  const Rendered r = Render(state, "10.64.0.1");
  const std::vector<std::string> tail(r.lines.end() - 2, r.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ip sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                            "ip sroute add 172.16.0.0 255.240.0.0 10.64.0.1"}));
  // The route left out is recorded in plan.leftOut: one entry, for "bad".
  EXPECT_EQ(r.plan.leftOut.size(), 1u);
  // Without a gateway, and for PPPoE without a WAN address, no route line at all.
  for (const bool noWanIp : {false, true}) {
    state.WanPppoe.NoWanIp = noWanIp;
    // NoWanIp false is tried without a gateway and NoWanIp true with one, so each of the two
    // reasons is seen alone.
    const Rendered none = Render(
        state, noWanIp ? std::optional<std::string>("10.64.0.1") : std::optional<std::string>());
    EXPECT_TRUE(std::none_of(none.lines.begin(), none.lines.end(), [](const std::string& line) {
      // rfind at position 0 tests whether the line starts with the prefix.
      return line.rfind("ip sroute add", 0) == 0;
    }));
  }
}

// A value never makes a line of its own nor loses "<...>"; a line end or a value no line can
// take sends nothing.
TEST(Line9108Script, ValuesStayWholeOrStopTheScript) {
  TSetup state;
  state.ManualMode = true;
  state.WanType = line9108::kPppoe;
  // "$" and "<...>" pass through whole, as the finds below check.
  state.WanPppoe.Login = "a$b<c>";
  // A CR LF inside the password would begin a line of its own, so Render throws CommandValueError
  // instead of giving lines.
  state.WanPppoe.Password = "x\r\nsys default";
  EXPECT_THROW(Render(state), CommandValueError);
  state.WanPppoe.Password = "p<w>$d";
  const Rendered r = Render(state);
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "wan ppp username a$b<c>"), r.lines.end());
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "wan ppp passwd p<w>$d"), r.lines.end());
  TSetup vpn;
  vpn.WanType = line9108::kL2tp;
  // A server name with spaces in it throws as well.
  vpn.WanVpn.Server = "vpn.example.net sys default";
  EXPECT_THROW(Render(vpn), CommandValueError);
  TSetup dns;
  dns.ManualMode = true;
  // A DNS entry with a space in it throws.
  dns.WanIpSettings = StaticAddress(false, "8.8.8.8 1");
  EXPECT_THROW(Render(dns), CommandValueError);
  TSetup address;
  address.ManualMode = true;
  // With the automatic box set and no servers there is no manual DNS line, so the empty mask is
  // what makes Render throw.
  address.WanIpSettings = StaticAddress(true);
  address.WanIpSettings.Mask = "";
  EXPECT_THROW(Render(address), CommandValueError);
}

TEST(Line9108Script, AnUnknownTypeHasNoLine) {
  TSetup state;
  state.WanType = 7;
  // A type code BuildScript does not know gives no lines at all and sets unknownType on the plan.
  line9108::Script script = line9108::BuildScript(state, std::nullopt, {});
  EXPECT_TRUE(script.lines.empty());
  EXPECT_TRUE(script.plan.unknownType);
}

// A line the router leaves unanswered, skipped by the set-up: the result page marks as not
// confirmed the values that line writes, and only those.
void ManualPptp(TSetup& s) {
  // Manual PPTP with no encryption given; its script carries "wan ppp mppe none".
  s.ManualMode = true;
  s.WanType = line9108::kPptp;
  s.WanVpn = {.Server = "vpn.example.net", .Login = "carol", .Password = "vpw", .AuthType = 2};
}

class Line9108SkippedLine : public ::testing::TestWithParam<SkippedCase> {};

// For each case: builds the script with one route and a gateway, renders it, marks the case's
// lines as skipped, and compares the keys the page shows as not confirmed.
TEST_P(Line9108SkippedLine, MarksTheValuesItWritesAsNotConfirmed) {
  const SkippedCase& c = GetParam();
  TSetup state;
  c.set(state);
  AddRoute(state, "10.0.0.0", "255.0.0.0");
  const line9108::Script script = line9108::BuildScript(state, "10.64.0.1", {});
  const wan::RenderedPlan rendered = wan::RenderScript(script.lines, Lookup);
  EXPECT_EQ(wan::ShownKeys(SkippedValuesOf(rendered, c.skipped)), c.unconfirmed);
}

// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Line9108SkippedLine,
    ::testing::Values(
        SkippedCase{
            "AutomaticDns", ManualPppoe, {"wan dns auto"}, {"WAN_DNS_1", "WAN_DNS_2", "WAN_DNS_3"}},
        // The page's third server of a tariff reads "not used": nothing of it to confirm.
        SkippedCase{"TheTariffsDnsServers",
                    TariffStaticEthernet,
                    {"wan dns manual 203.0.113.53"},
                    {"WAN_DNS_1", "WAN_DNS_2"}},
        SkippedCase{"TheStaticAddress",
                    TariffStaticEthernet,
                    {"wan ppp ip static 203.0.113.5 255.255.255.252 203.0.113.6"},
                    {"WAN_IP", "WAN_MASK", "WAN_GATE"}},
        SkippedCase{"TheDynamicAddress",
                    ManualPppoe,
                    {"wan ppp ip dynamic"},
                    {"WAN_IP", "WAN_MASK", "WAN_GATE"}},
        SkippedCase{"TheAccount",
                    ManualPppoe,
                    {"wan ppp username alice", "wan ppp passwd Pa55-word"},
                    {"WAN_LOGIN", "WAN_PASSWORD"}},
        // A manual PPPoE's authentication line says CHAP and encryption on the page.
        SkippedCase{"TheTypedAuthentication",
                    ManualPppoe,
                    {"wan ppp auth chap"},
                    {"WAN_AUTH_TYPE", "WAN_ENCODE_TYPE"}},
        // The page names no authentication of a tariff: nothing of it to confirm.
        SkippedCase{"TheTariffsAuthentication", TariffPppoe, {"wan ppp auth mschap2"}, {}},
        SkippedCase{"TheServiceName", TariffPppoe, {"wan ppp service \"\""}, {"WAN_SERVICE_NAME"}},
        SkippedCase{
            "TheVpnServer", ManualPptp, {"wan ppp server vpn.example.net"}, {"WAN_VPN_SERVER"}},
        // The route list's clearing and switching on, UPnP, the connection's mode and its
        // encryption are no values of the page.
        SkippedCase{"LinesOfNoValueOnThePage",
                    ManualPptp,
                    {"ip sroute clearall", "ip sroute enable", "ip upnp disable",
                     "wan ppp mode pptp", "wan ppp mppe none"},
                    {}},
        // A route's line writes the page's routes.
        SkippedCase{"ARouteLine",
                    ManualPptp,
                    {"ip sroute add 10.0.0.0 255.0.0.0 10.64.0.1"},
                    {"WAN_ROUTES"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
