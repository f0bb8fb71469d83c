// The lists the gateway's WAN set-up sends around its script, over a table of the gateway's
// replies through the one line sender: which lines go, with which time-outs, what is read from the
// replies, and where a silent gateway or a command the model lacks ends or thins a list.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleChannel.h"
#include "Ordana/device/console/LineSender.h"
#include "Ordana/steps/gateway/GatewayWanConsole.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

namespace {

using namespace gatewaywan;

// The gateway's console as a table: each line's replies once, every other line (and one whose
// replies are used up) answered with the prompt, or left unanswered when the gateway is silent.
struct TableGateway : ReplyTableChannel {
  // The table answers with "ras> " as its prompt. With lastReplyStands off, a line's last queued
  // reply is not kept for later sends of the same line: each queued reply is used once.
  TableGateway() : ReplyTableChannel("ras> ") { lastReplyStands = false; }
  // Silence(false) changes nothing, so it cannot bring back a reply that an earlier Silence(true)
  // removed. The case loop below relies on this by giving each case a fresh rig.
  void Silence(bool silent) {
    // Without otherReply, any line that has no queued reply goes unanswered.
    if (silent) otherReply.reset();
  }
};

// A gateway model's commands and the console of a step over the table, with what it logged and
// named as missing.
struct WanConsoleRig {
  // Each model command is keyed by section and key. A test models a lacking model by erasing an
  // entry, or gives the route list another text by overwriting STROUTE/GATE.
  std::map<std::pair<std::string, std::string>, std::string> commands{
      {{"STROUTE", "LOAD"}, "ip route load"},
      {{"STROUTE", "ACTIVE_NO"}, "ip route active no"},
      {{"STROUTE", "SAVE"}, "ip route save"},
      {{"STROUTE", "GATE"}, "ip route status"},
      {{"WAN", "LOAD"}, "wan node index 1"},
      {{"WAN", "DYNAMIC"}, "wan ip addr 0.0.0.0"},
      {{"WAN", "SAVE"}, "wan node save"},
      {{"OTHER_COMMANDS", "IP_NAT_SESSION"}, "ip nat session 2048"},
      {{"OTHER_COMMANDS", "ACC_LOAD"}, "sys access load"},
      {{"OTHER_COMMANDS", "ACC_TELNET"}, "sys access telnet"},
      {{"OTHER_COMMANDS", "ACC_FTP"}, "sys access ftp"},
      {{"OTHER_COMMANDS", "ACC_HTTP"}, "sys access http"},
      {{"OTHER_COMMANDS", "ACC_ICMP"}, "sys access icmp"},
      {{"OTHER_COMMANDS", "ACC_SNTP"}, "sys access sntp"},
      {{"OTHER_COMMANDS", "ACC_DNS"}, "sys access dns"},
      {{"OTHER_COMMANDS", "ACC_SAVE"}, "sys access save"},
      {{"OTHER_COMMANDS", "NETBIOS_OFF"}, "sys filter netbios off"},
  };
  // Records every line sent and its time-out in sent and timeOuts, which the tests compare with
  // what is expected.
  TableGateway gateway;
  // log gathers both the console's own messages and the sender's. missing gathers the
  // "SECTION/KEY" names the console reports.
  std::vector<std::string> log, missing;

  // Every callback captures this, so the rig must outlive the returned console. The tests build
  // the console and use it within one statement.
  WanConsole Console() {
    return {.send =
                [this](const std::vector<consolelines::Line>& lines,
                       const consolelines::SendPolicy& policy) {
                  // The sender's log goes into the same vector as the console's own log. That lets
                  // Logged find messages from either.
                  return consolelines::SendLinesOver(
                      gateway, lines, policy,
                      {.log = [this](const std::string& text) { log.push_back(text); }});
                },
            .command = [this](const std::string& section,
                              const std::string& key) -> std::optional<std::string> {
              // An absent entry returns nullopt, which the console treats as a command the model
              // lacks.
              const auto found = commands.find({section, key});
              if (found == commands.end()) return std::nullopt;
              return found->second;
            },
            .missing =
                [this](const std::vector<std::string>& names) {
                  // Names are appended in the order they are reported, and duplicates are kept.
                  missing.insert(missing.end(), names.begin(), names.end());
                },
            .log = [this](const std::string& text) { log.push_back(text); }};
  }
  // Only a whole logged line counts as a match; a substring does not.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line == text) return true;
    return false;
  }
};

const char* const kGateRouteList =
    "Dest  FF Len Interface  Gateway\r\n"
    "default         00 0   enet1      10.20.0.1       2      041b\r\n";

// Each slot costs three lines: load N, active no, save. The last slot's load sits at index
// 3*(kRouteSlots-1) and is "load 25", so this assertion pins kRouteSlots at 25.
TEST(RouteSlots, AreClearedOneByOneUnlessTheGatewayFallsSilent) {
  WanConsoleRig answering;
  EXPECT_EQ(ClearRouteSlots(answering.Console()), Cleared::All);
  ASSERT_EQ(answering.gateway.sent.size(), 3u * kRouteSlots);
  EXPECT_EQ(answering.gateway.sent[0], "ip route load 1");
  EXPECT_EQ(answering.gateway.sent[1], "ip route active no");
  EXPECT_EQ(answering.gateway.sent[2], "ip route save");
  EXPECT_EQ(answering.gateway.sent.back(), "ip route save");
  EXPECT_EQ(answering.gateway.sent[3 * kRouteSlots - 3], "ip route load 25");
  EXPECT_EQ(answering.gateway.timeOuts[0], kClearLineMs);

  // Clearing stops once kLinesUnansweredInARow lines in a row have gone unanswered.
  WanConsoleRig silent;
  silent.gateway.Silence(true);
  EXPECT_EQ(ClearRouteSlots(silent.Console()), Cleared::Unanswered);
  EXPECT_EQ(silent.gateway.sent.size(), static_cast<std::size_t>(kLinesUnansweredInARow));

  // A command the model lacks is named once, and the slots are cleared without it: not all of
  // them sure.
  WanConsoleRig lacking;
  // Without ACTIVE_NO, each slot sends only load and save, which gives 2*kRouteSlots lines, and
  // the result is Partly.
  lacking.commands.erase({"STROUTE", "ACTIVE_NO"});
  EXPECT_EQ(ClearRouteSlots(lacking.Console()), Cleared::Partly);
  EXPECT_EQ(lacking.gateway.sent.size(), 2u * kRouteSlots);
  EXPECT_TRUE(lacking.Logged(
      "The model has no command STROUTE/ACTIVE_NO: the route slots are not cleared"));
}

TEST(ProviderGate, IsReadFromTheRouteListAfterTheWanIsMadeDynamic) {
  // If routeCommand is not empty, it replaces STROUTE/GATE after lacks are erased. An empty
  // routeCommand leaves an erased entry absent.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lacks;
    std::string routeCommand;
    std::map<std::string, std::deque<std::optional<std::string>>> replies;
    bool silent;
    std::optional<std::string> gate;
    std::vector<std::string> sent;
    std::vector<std::string> missing;
  };
  const std::vector<std::string> wanAndList{"wan node index 1", "wan ip addr 0.0.0.0",
                                            "wan node save", "ip route status"};
  // A '$' in a command splits it into separate lines: "ip route$status" is sent as "ip route" and
  // then "status". The lacking-list case sends nothing at all, not even the WAN lines. A lacking
  // WAN line is skipped and named, and the gate is still read. For a silent gateway, the list is
  // never sent after the three WAN lines.
  for (const Case& c : {
           Case{"the route list names the gateway",
                {},
                "ip route status",
                {{"ip route status", {kGateRouteList}}},
                false,
                "10.20.0.1",
                wanAndList,
                {}},
           Case{"the list shows no default route",
                {},
                "ip route status",
                {{"ip route status", {"default 00 0 br0 192.168.1.1\r\n"}}},
                false,
                std::nullopt,
                wanAndList,
                {}},
           // Only the reply to the list's last line is read.
           Case{"a list of two lines",
                {},
                "ip route$status",
                {{"ip route", {kGateRouteList}}, {"status", {"Invalid command\r\n"}}},
                false,
                std::nullopt,
                {"wan node index 1", "wan ip addr 0.0.0.0", "wan node save", "ip route", "status"},
                {}},
           Case{"the model lacks the list",
                {{"STROUTE", "GATE"}},
                "",
                {},
                false,
                std::nullopt,
                {},
                {"STROUTE/GATE"}},
           Case{"the model lacks a WAN line",
                {{"WAN", "DYNAMIC"}},
                "ip route status",
                {{"ip route status", {kGateRouteList}}},
                false,
                "10.20.0.1",
                {"wan node index 1", "wan node save", "ip route status"},
                {"WAN/DYNAMIC"}},
           Case{"a silent gateway",
                {},
                "ip route status",
                {},
                true,
                std::nullopt,
                {"wan node index 1", "wan ip addr 0.0.0.0", "wan node save"},
                {}},
       }) {
    WanConsoleRig rig;
    for (const auto& lacked : c.lacks) rig.commands.erase(lacked);
    if (!c.routeCommand.empty()) rig.commands[{"STROUTE", "GATE"}] = c.routeCommand;
    rig.gateway.replies = c.replies;
    rig.gateway.Silence(c.silent);
    // Each case gets its own rig, so the erased commands, the replies and the silence do not carry
    // over into the next case.
    EXPECT_EQ(ProviderGate(rig.Console()), c.gate) << c.name;
    EXPECT_EQ(rig.gateway.sent, c.sent) << c.name;
    EXPECT_EQ(rig.missing, c.missing) << c.name;
    if (c.gate) {
      EXPECT_TRUE(rig.Logged("The provider's gateway: " + *c.gate)) << c.name;
    }
  }
  // The WAN lines use kWanLineMs, except the save, which uses kWanSaveMs. The route list uses
  // kWanLineMs again.
  WanConsoleRig rig;
  rig.gateway.replies = {{"ip route status", {kGateRouteList}}};
  ProviderGate(rig.Console());
  EXPECT_EQ(rig.gateway.timeOuts,
            (std::vector<int>{kWanLineMs, kWanLineMs, kWanSaveMs, kWanLineMs}));
}

TEST(RoutesListed, CountsTheEntriesOfTheLanBridgeAndTheWanPort) {
  // Six route entries on enet1 are enough to count as listed.
  std::string six;
  for (int entry = 0; entry < 6; ++entry) six += "10.0." + std::to_string(entry) + ".0 enet1\r\n";
  WanConsoleRig listed;
  listed.gateway.replies = {{"ip route status", {six}}};
  EXPECT_TRUE(RoutesListed(listed.Console()));
  EXPECT_TRUE(listed.Logged("The gateway lists the routes already: none are added"));

  WanConsoleRig few;
  few.gateway.replies = {{"ip route status", {kGateRouteList}}};
  EXPECT_FALSE(RoutesListed(few.Console()));

  // If the model lacks the list command, the result is false before anything is sent, and
  // STROUTE/GATE is named.
  WanConsoleRig lacking;
  lacking.commands.erase({"STROUTE", "GATE"});
  EXPECT_FALSE(RoutesListed(lacking.Console()));
  EXPECT_TRUE(lacking.gateway.sent.empty());
  EXPECT_EQ(lacking.missing, std::vector<std::string>{"STROUTE/GATE"});
}

TEST(ScriptList, ALostLineIsSentAgainThenAfterAReconnectAndAFailedReconnectEndsIt) {
  WanConsoleRig lostTwice;
  // The two nullopt replies lose the save twice and the prompt answers the third send. Per the
  // test's name, the first loss resends the line and the second resends it after a reconnect.
  lostTwice.gateway.replies = {{"wan node save", {std::nullopt, std::nullopt, "ras> "}}};
  EXPECT_TRUE(SendScript(lostTwice.Console(), {"wan node index 1", "wan node save", "sys dns"}));
  EXPECT_EQ(lostTwice.gateway.sent,
            (std::vector<std::string>{"wan node index 1", "wan node save", "wan node save",
                                      "wan node save", "sys dns"}));
  EXPECT_EQ(lostTwice.gateway.timeOuts[0], kScriptLineMs);

  // If the reconnect fails, the script ends at the lost line: "sys dns" is never sent, and
  // SendScript returns false.
  WanConsoleRig refused;
  refused.gateway.replies = {{"wan node save", {std::nullopt, std::nullopt}}};
  refused.gateway.reconnects = false;
  EXPECT_FALSE(SendScript(refused.Console(), {"wan node index 1", "wan node save", "sys dns"}));
  EXPECT_EQ(refused.gateway.sent.back(), "wan node save");
}

// Access lines carry values: telnet, http, sntp and dns take 2, and icmp takes 0. Load, save, the
// NAT session and netbios go without a value. The erased ftp line is skipped and named.
TEST(Access, IsSentWithItsValuesAndACommandTheModelLacksIsNamed) {
  WanConsoleRig rig;
  rig.commands.erase({"OTHER_COMMANDS", "ACC_FTP"});
  SendAccess(rig.Console());
  EXPECT_EQ(
      rig.gateway.sent,
      (std::vector<std::string>{"ip nat session 2048", "sys access load", "sys access telnet 2",
                                "sys access http 2", "sys access icmp 0", "sys access sntp 2",
                                "sys access dns 2", "sys access save", "sys filter netbios off"}));
  EXPECT_EQ(rig.missing, std::vector<std::string>{"OTHER_COMMANDS/ACC_FTP"});
  EXPECT_EQ(rig.gateway.timeOuts[0], kAccessLineMs);
}

}  // namespace
