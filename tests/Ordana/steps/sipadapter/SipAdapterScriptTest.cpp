// Why the set-up sends nothing: no provider, or a number its operator's rule refuses. The network
// lines of a static SIP adapter: the PC's gateway and up to two of its DNS servers, each only
// where the PC has one (never 0.0.0.0), and the result pages' note on what the adapter got. The
// write session's lists in their order, the network lines only to a static adapter, none after
// the adapter fell silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/sipadapter/SipAdapterScript.h"

namespace {

std::optional<std::string> AdapterCommand(const std::string& section, const std::string& key) {
  if (section == "DNS" && key == "DNS1") return "config network dns1";
  if (section == "DNS" && key == "DNS2") return "config network dns2";
  return std::nullopt;
}

TEST(AdapterSetupRefusal, NamesAMissingProviderOrANumberTheOperatorsRuleRefuses) {
  TProviderSIP other;
  other.NAME_PROVIDER = "Example SIP";
  TProviderSIP betamax = other;
  betamax.BETAMAX = true;
  struct Case {
    const TProviderSIP* provider;
    std::string phone;
    std::string why;
  };
  for (const Case& c : {
           Case{nullptr, "100200", "No SIP provider is listed"},
           Case{&other, "100200", ""},
           Case{&other, "",
                "The SIP account cannot be written: the SIP number is empty; nothing was sent"},
           Case{&other, "100-200",
                "The SIP account cannot be written: the SIP number holds a character other than "
                "the digits 0-9; nothing was sent"},
           // The number of an operator with a page of its own is its login, checked there.
           Case{&betamax, "alice", ""},
       })
    EXPECT_EQ(sipscript::NothingSent(c.provider, c.phone), c.why) << c.phone;
}

TEST(AdapterNetworkLines, GiveThePcsGatewayAndDnsServersOnlyWhereItHasThem) {
  struct Case {
    const char* name;
    std::string gateway;
    std::vector<std::string> servers;
    bool unreadable;
    std::vector<std::string> lines;
    std::size_t logged;
  };
  for (const Case& c : {
           Case{"two servers",
                "10.0.0.1",
                {"10.0.0.2", "10.0.0.3", "10.0.0.4"},
                false,
                {"config network gateway 10.0.0.1", "config network dns1 10.0.0.2",
                 "config network dns2 10.0.0.3"},
                0},
           Case{"one server",
                "10.0.0.1",
                {"10.0.0.2"},
                false,
                {"config network gateway 10.0.0.1", "config network dns1 10.0.0.2"},
                0},
           Case{"a gateway that is no address",
                "10.0.0.1 _mask 0.0.0.0",
                {"10.0.0.2"},
                false,
                {"config network dns1 10.0.0.2"},
                1},
           // A PC without a default route and without DNS servers.
           Case{"no gateway and no servers", "0.0.0.0", {}, false, {}, 2},
           Case{"an empty gateway and servers of no address",
                "",
                {"0.0.0.0", "fe80::1", "10.0.0.3"},
                false,
                {"config network dns1 10.0.0.3"},
                1},
           Case{"servers that cannot be read",
                "10.0.0.1",
                {},
                true,
                {"config network gateway 10.0.0.1"},
                2},
       }) {
    std::vector<std::string> log;
    const sipscript::PcNetwork network = sipscript::PcNetworkOf(
        c.gateway,
        [&] {
          if (c.unreadable) throw std::runtime_error("no adapters");
          return c.servers;
        },
        [&](const std::string& line) { log.push_back(line); });
    std::vector<std::string> texts;
    for (const consolelines::Line& line : sipscript::NetworkLines(network, AdapterCommand))
      texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << c.name;
    for (const std::string& text : texts)
      EXPECT_EQ(text.find("0.0.0.0"), std::string::npos) << c.name << ": " << text;
    EXPECT_EQ(log.size(), c.logged) << c.name;
  }
}

// The result pages' note says what the adapter was given: a lease, or the PC's gateway and DNS
// servers, and for each the PC lacks that none was written and what the adapter misses.
TEST(AdapterNetworkNote, SaysWhatTheAdapterGotAndWhatThePcHadNot) {
  struct Case {
    const char* name;
    std::optional<sipscript::PcNetwork> fromPc;
    std::vector<const char*> says, saysNot;
  };
  const std::vector<const char*> none = {"нет основного шлюза",
                                         "DNS-серверов у этого компьютера нет"};
  for (const Case& c : {
           Case{"DHCP", std::nullopt, {"DHCP-сервера"}, none},
           Case{"both",
                sipscript::PcNetwork{"10.0.0.1", {"10.0.0.2", "10.0.0.3"}},
                {"Основной шлюз адаптера — 10.0.0.1", "DNS-серверы адаптера — 10.0.0.2, 10.0.0.3"},
                none},
           Case{"no DNS",
                sipscript::PcNetwork{"10.0.0.1", {}},
                {"Основной шлюз адаптера — 10.0.0.1", "DNS-серверов у этого компьютера нет",
                 "по имени"},
                {"нет основного шлюза"}},
           Case{"neither",
                sipscript::PcNetwork{},
                {"нет основного шлюза", "за пределы вашей сети",
                 "DNS-серверов у этого компьютера нет"},
                {"0.0.0.0", "DHCP"}},
       }) {
    const QString note = sipscript::NetworkNote(
        c.fromPc, [](const AddedText& text) { return BuiltInText(text, "RUSSIAN"); });
    for (const char* part : c.says)
      EXPECT_TRUE(note.contains(QString::fromUtf8(part))) << c.name << ": " << note.toStdString();
    for (const char* part : c.saysNot)
      EXPECT_FALSE(note.contains(QString::fromUtf8(part))) << c.name << ": " << note.toStdString();
  }
}

TEST(AdapterAccountSession, SendsItsListsInOrderWhileTheAdapterAnswers) {
  using consolelines::SentLines;
  const sipscript::Plan plan{.account = {{"config user password"}, {"config save"}},
                             .closing = {{"config sip save number 2"}}};
  struct Case {
    const char* name;
    // The reply to the network query, and the list (counted from 0) the adapter falls silent on.
    std::string networkShow;
    int silentAt;
    std::vector<std::string> sent;
  };
  for (const Case& c : {
           Case{"a static adapter",
                "IP  ---10.0.0.7\r\nDHCP   ---Disabled\r\n",
                -1,
                {"config user password", "config save", "config network show",
                 "config network gateway 10.0.0.1", "config system time",
                 "config sip save number 2"}},
           Case{"an adapter on DHCP",
                "DHCP   ---Enabled\r\n",
                -1,
                {"config user password", "config save", "config network show", "config system time",
                 "config sip save number 2"}},
           Case{"silent at the account", "", 0, {"config user password", "config save"}},
           Case{"silent at the network lines",
                "DHCP   ---Disabled",
                2,
                {"config user password", "config save", "config network show",
                 "config network gateway 10.0.0.1"}},
       }) {
    std::vector<std::string> sent;
    int lists = 0, built = 0;
    std::set<int*> counters;
    const auto buildOne = [&built](const char* text) {
      ++built;
      return std::vector<consolelines::Line>{{text}};
    };
    const SentLines last = sipscript::SendAccount(
        plan,
        [&](const std::vector<consolelines::Line>& lines, const consolelines::SendPolicy& policy) {
          // One count of unanswered lines over the whole session, ignored lines in it, and no
          // stop before its end.
          counters.insert(policy.unansweredInARow);
          EXPECT_TRUE(policy.countIgnored && policy.onCancel == consolelines::OnCancel::Finish);
          SentLines result;
          for (const consolelines::Line& line : lines) sent.push_back(line.text);
          if (lists == c.silentAt) {
            result.end = SentLines::End::Unanswered;
            result.failedLine = lines.back().text;
          } else if (lines.front().text == "config network show") {
            result.lastReply = c.networkShow;
          }
          ++lists;
          return result;
        },
        [&] { return buildOne("config network gateway 10.0.0.1"); },
        [&] { return buildOne("config system time"); });
    EXPECT_EQ(sent, c.sent) << c.name;
    EXPECT_EQ(counters.size(), 1u) << c.name;
    EXPECT_EQ(counters.count(nullptr), 0u) << c.name;
    EXPECT_EQ(last.end == SentLines::End::Unanswered, c.silentAt >= 0) << c.name;
    if (c.silentAt >= 0) {
      EXPECT_EQ(last.failedLine, c.sent.back()) << c.name;
    }
    // A list after the silence is not even built (the PC's DNS servers are not read for it).
    EXPECT_EQ(built,
              static_cast<int>(std::count_if(sent.begin(), sent.end(),
                                             [](const auto& s) {
                                               return s == "config network gateway 10.0.0.1" ||
                                                      s == "config system time";
                                             })))
        << c.name;
  }
}

}  // namespace
