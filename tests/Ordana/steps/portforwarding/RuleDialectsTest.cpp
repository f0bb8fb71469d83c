// The readers of the devices' port-forwarding listings, the checks a value passes before it
// meets a console line, the device kind, the summary, and what the dialects do with a value,
// a model or a device that does not fit, over a console that answers from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"
#include "Ordana/steps/portforwarding/RuleText.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

namespace {

using namespace portforwarding;

// Collects every line a reader or console writes through its ReplyLog, so a test can later ask
// whether any of those lines mentions a given fragment.
struct Logged {
  std::vector<std::string> lines;
  // The lambda captures this, so a copied or moved Logged would keep appending to the original
  // object's lines; each test therefore uses its Logged where it was built.
  ReplyLog log = [this](const std::string& line) { lines.push_back(line); };
  // Matches a fragment anywhere inside a line, not a whole line. It is true as soon as one logged
  // line contains part, and false when nothing was logged.
  bool Holds(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// Appends end after every line, the last included. For example, {"a", "b"} gives "a\r\nb\r\n". The
// application-list test passes "\r\r\n" so that its reader meets lines ending in a doubled
// carriage return.
std::string Lines(std::initializer_list<const char*> lines, const char* end = "\r\n") {
  std::string text;
  for (const char* line : lines) text += std::string(line) + end;
  return text;
}

// A NAT server set listing of the given entries (two lines each).
std::string NatSet(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The "Server Set: 1" heading is what ParseNatSet looks for. Without it the reader returns
  // nothing and logs that the table is missing, as the second NAT set test shows.
  std::string text =
      "Server Set: 1 Name: default\r\nNo. Rule Name            Start Port-End Port Server IP\r\n"
      "--- -------------------- ------------------- ---------------\r\n";
  // Each entry takes two lines: the first holds the number, name, port range and server address;
  // the second holds the active flag and the protocol.
  for (const auto& [first, second] : entries) text += first + "\r\n" + second + "\r\n";
  // The listing ends in the prompt with no line break after it, so the reader has to stop at a
  // prompt that is not a full line.
  return text + "ras> ";
}

// Of the six entries, three are kept. Entries 3 and 6 are marked No and are dropped; entry 5 is
// dropped because its range "80-x" is not a number. The flag is read in any case: "YES", "Yes" and
// "yes" all count as active.
TEST(NatSetListing, KeepsTheActiveEntriesWithTheirDefaultAndReservedOnes) {
  Logged logged;
  const auto entries = ParseNatSet(
      NatSet({{"  1 Default              default             0.0.0.0", "    Yes    ALL"},
              {"  2 FTP                  20-21               192.168.1.20", "    YES    TCP"},
              {"  3 Games                27015-27015         192.168.1.21", "    No     ALL"},
              {"  4 RR-Reserved          1723-1723           192.168.1.1", "    yes    TCP"},
              {"  5 Bad                  80-x                192.168.1.22", "    Yes    TCP"},
              {"  6                      0-0                 0.0.0.0", "    No     ALL"}}),
      logged.log);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Default, 1);
  EXPECT_EQ(entries[0].ServerIp, "0.0.0.0");
  EXPECT_EQ(entries[1].Entry, 2);
  EXPECT_EQ(entries[1].Name, "FTP");
  EXPECT_EQ(entries[1].FirstPort, 20);
  EXPECT_EQ(entries[1].LastPort, 21);
  EXPECT_EQ(entries[1].ServerIp, "192.168.1.20");
  EXPECT_EQ(entries[1].Protocol, "TCP");
  // The reserved entry is still returned by the reader. The rule-reading test further down shows
  // that no service is made from it.
  EXPECT_EQ(entries[2].Name, "RR-Reserved");
  // The logged text starts at "5 Bad", right after the quote, so the reader logs the line with its
  // leading spaces trimmed.
  EXPECT_TRUE(logged.Holds("\"5 Bad                  80-x")) << "the bad port's line is logged";
}

// Covers two limits: a reply that is not a NAT set at all, and a listing longer than the set can
// hold.
TEST(NatSetListing, WithoutItsMarkerOrPastItsCapacity) {
  Logged logged;
  EXPECT_TRUE(ParseNatSet("Invalid command\r\nras> ", logged.log).empty());
  EXPECT_TRUE(logged.Holds("no \"Server Set: 1\" table"));

  std::vector<std::pair<std::string, std::string>> many;
  // Builds thirteen well-formed entries, r1 to r13, each with its own single port from 1001 to
  // 1013. The name is padded to the listing's column width so that every row parses.
  for (int i = 1; i <= 13; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%3d r%-19d %d-%d               192.168.1.%d", i, i, 1000 + i,
                  1000 + i, 10 + i);
    many.push_back({line, "    Yes    TCP"});
  }
  Logged full;
  const auto entries = ParseNatSet(NatSet(many), full.log);
  // The log message below shows the capacity is eleven. The reader keeps the first eleven entries
  // in listing order, so the last one kept is r11; r12 and r13 are dropped and a message is
  // logged.
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(kNatSetCapacity));
  EXPECT_EQ(entries.back().Name, "r11");
  EXPECT_TRUE(full.Holds("more than 11 entries"));
}

// Each entry is a numbered line with the active flag and name, followed by an address line with
// the host IP and a port or range. "old" is dropped because it is inactive, and "broken" is
// dropped because its port "x" is not a number.
TEST(AppListListing, ReadsTheYesEntriesWithOrWithoutTheExtraColumn) {
  const std::string plain =
      Lines({"No.    Act Name", "1      Yes webcam", "  192.168.1.20 8000-8001", "2      No  old",
             "  192.168.1.21 9000", "3      Yes ssh", "  192.168.1.22 22", "4      Yes broken",
             "  192.168.1.23 x"},
            "\r\r\n");
  // This listing has an extra protocol column between the flag and the name. Passing true makes
  // the reader step over that column, so the name is still "webcam".
  const std::string extra =
      Lines({"1      Yes TCP/UDP webcam", "  192.168.1.20 8000-8001"}, "\r\r\n");
  Logged logged;
  const auto entries = ParseAppList(plain, false, logged.log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "webcam");
  EXPECT_EQ(entries[0].HostIp, "192.168.1.20");
  EXPECT_EQ(entries[0].FirstPort, 8000);
  EXPECT_EQ(entries[0].LastPort, 8001);
  EXPECT_EQ(entries[1].Name, "ssh");
  // A single port, as in "22", gives equal first and last ports.
  EXPECT_EQ(entries[1].FirstPort, 22);
  EXPECT_EQ(entries[1].LastPort, 22);
  EXPECT_TRUE(logged.Holds("192.168.1.23 x"));
  const auto wide = ParseAppList(extra, true, logged.log);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].Name, "webcam");
}

// The second entry kept is named "2" even though its Index column reads "x", so names come from
// the order of kept rows, not from the listing. Row 2 (port "http") and the short row 3 are logged
// and skipped. Entry 1 plus nineteen of the twenty-two "x" rows, ports 2004 to 2022, fill the
// twenty places; the remaining rows are cut and a message is logged.
TEST(LanNatListing, NamesRowsByOrderSkipsABadPortAndStopsAtTwenty) {
  std::string text = "Index   Host IP         Ext.Port Protocol Port Range\r\n";
  text += "1       192.168.1.2     0        TCP+UDP  8080-8081\r\n";
  text += "2       192.168.1.3     0        TCP      http\r\n";
  text += "3       192.168.1.4\r\n";
  for (int i = 4; i <= 25; ++i)
    text += "x       192.168.1.9     0        TCP      " + std::to_string(2000 + i) + "\r\n";
  text += "=====\r\n9       192.168.1.9     0        TCP      7\r\n";
  Logged logged;
  const auto entries = ParseLanNat(text, logged.log);
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kLanNatCapacity));
  EXPECT_EQ(entries[0].Name, "1");
  EXPECT_EQ(entries[0].HostIp, "192.168.1.2");
  EXPECT_EQ(entries[0].FirstPort, 8080);
  EXPECT_EQ(entries[1].Name, "2");
  EXPECT_EQ(entries[1].FirstPort, 2004);
  EXPECT_TRUE(logged.Holds("TCP      http"));
  // The short row appears quoted in the log without its line ending.
  EXPECT_TRUE(logged.Holds("\"3       192.168.1.4\""));
  EXPECT_TRUE(logged.Holds("more than 20 entries"));
}

// The title and column-header lines produce no rows. Rows 1 and 2 are read. "3 short" goes both to
// the log and to the unread-row sink. Row 4 comes after the "=====" rule and is never read.
TEST(NatTableListing, ReadsItsColumnsUntilTheRule) {
  const std::string text =
      Lines({"NAT Server Table", "No.     Server IP       Protocol Port Range",
             "1       192.168.1.2     TCP+UDP 8080-8081", "2       192.168.1.3     UDP     53",
             "3       short", "=================", "4       192.168.1.4     TCP     80"});
  Logged logged;
  // Sink() gives the reader a callback that records each row it could not read into this
  // UnreadRows.
  UnreadRows unread;
  const auto rows = ParseNatTable(text, logged.log, unread.Sink());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ServerIp, "192.168.1.2");
  EXPECT_EQ(rows[0].Protocol, "TCP+UDP");
  EXPECT_EQ(rows[0].LastPort, 8081);
  EXPECT_EQ(rows[1].FirstPort, 53);
  EXPECT_EQ(rows[1].LastPort, 53);
  EXPECT_TRUE(logged.Holds("\"3       short\""));
  // The unread row is stored without its line ending.
  EXPECT_EQ(unread.Rows(), std::vector<std::string>{"3       short"});
}

// The rows no reader could read are kept once each, whichever reader met them, the first
// kKept as text and the rest counted.
TEST(UnreadRowsKept, OnceEachAndThoseBeyondTheKeptCounted) {
  // This row has leading spaces and a trailing carriage return. After trimming it equals the first
  // row added to other, so the merge counts it only once.
  UnreadRows rows;
  rows.Add("  2       192.168.1.6     TCP     40002-40002 camera\r");
  UnreadRows other;
  other.Add("2       192.168.1.6     TCP     40002-40002 camera");
  // other ends up holding kKept + 3 distinct rows: the camera row plus kKept + 2 numbered ones.
  for (std::size_t n = 0; n < UnreadRows::kKept + 2; ++n) other.Add("row " + std::to_string(n));
  rows.AddAll(other);
  // Merging keeps only kKept rows as text, with the trimmed camera row first. The count covers
  // everything: 1 + (kKept + 3) - 1 duplicate = kKept + 3.
  ASSERT_EQ(rows.Rows().size(), UnreadRows::kKept);
  EXPECT_EQ(rows.Rows().front(), "2       192.168.1.6     TCP     40002-40002 camera");
  EXPECT_EQ(rows.Count(), static_cast<int>(UnreadRows::kKept) + 3);
  EXPECT_FALSE(rows.Empty());
  // Clear drops both the kept text and the count, so Empty is true again.
  rows.Clear();
  EXPECT_TRUE(rows.Empty());
}

// Every "ACL rule number:" line starts a block. Block 1 has a single port and no range. Block 2
// has the range 6880-6881. In block 3 the port "x" is not a number, so no port is looked up, but
// the custom port name "web" is still read.
TEST(FirewallListing, ReadsEachBlocksDestination) {
  const std::string text =
      Lines({"Firewall Set 2", "ACL rule number: 1", "  destination port number(s): 21",
             "ACL rule number: 2", "  destination port range(s): 6880-6881", "ACL rule number: 3",
             "  destination port number(s): x", "  Custom dest. TCP/UDP port name: web"}) +
      "ras> ";
  Logged logged;
  const auto blocks = ParseFirewallSet(text, logged.log);
  ASSERT_EQ(blocks.size(), 3u);
  ASSERT_TRUE(blocks[0].portNumber);
  EXPECT_EQ(blocks[0].portNumber->first, 21);
  EXPECT_FALSE(blocks[0].portRange);
  ASSERT_TRUE(blocks[1].portRange);
  EXPECT_EQ(blocks[1].portRange->last, 6881);
  EXPECT_FALSE(blocks[2].portNumber) << "a value that is no number leaves its look-up out";
  EXPECT_EQ(blocks[2].customName, std::optional<std::string>("web"));
  // shown joins the block's lines, trimmed, with "; ". The "ras> " prompt after the last block is
  // not part of it.
  EXPECT_EQ(
      blocks[2].shown,
      "ACL rule number: 3; destination port number(s): x; Custom dest. TCP/UDP port name: web")
      << "named as listed, without the prompt after it";
}

// ServiceNameProblem returns an empty string for an acceptable name. Per these cases: letters,
// digits, "_" and "-" up to 32 characters are accepted. An empty name, a space, a dot, a
// semicolon, a line break, Cyrillic text or a 33rd character are each rejected.
TEST(RuleValues, NamesAddressesAndMacsBeforeTheyMeetALine) {
  for (const char* good :
       {"web", "Web_2", "BitTorrentTCP-KDX", "a", "12345678901234567890123456789012"})
    EXPECT_EQ(ServiceNameProblem(good), "") << good;
  for (const char* bad : {"", "my app", "a.b", "web;reboot", "x\r\nsys reboot", "игра",
                          "123456789012345678901234567890123"})
    EXPECT_NE(ServiceNameProblem(bad), "") << bad;
  // IsDottedQuad needs exactly four parts of at most 255 each and nothing after them. Three parts,
  // 256, a trailing word and an IPv6 form all fail.
  EXPECT_TRUE(IsDottedQuad("192.168.1.20"));
  for (const char* bad : {"", "192.168.1", "192.168.1.256", "192.168.1.2 reboot", "::1"})
    EXPECT_FALSE(IsDottedQuad(bad)) << bad;
  // IsMacAddress accepts six hex pairs joined by colons or hyphens, in either case. Five pairs, a
  // non-hex digit or trailing text fail.
  EXPECT_TRUE(IsMacAddress("00:1a:2b:3c:4d:20"));
  EXPECT_TRUE(IsMacAddress("00-1A-2B-3C-4D-20"));
  for (const char* bad : {"", "00:1a:2b:3c:4d", "00:1a:2b:3c:4d:2g", "00:1a:2b:3c:4d:20 x"})
    EXPECT_FALSE(IsMacAddress(bad)) << bad;
}

// The cases fix the order of the tests. A SALVANTO name, whether in the model record or in what
// the device reports (such as "SALVANTO 4G"), gives 5 whatever the link. The two "EE" names give
// 4, R-5302HVL-Q1 gives 3, and R-720W gives 1 despite ADSL.
TEST(DeviceKind, FirstRuleThatAppliesWins) {
  struct Case {
    const char* model;        // the model record's name
    const char* deviceModel;  // what the device reported
    bool adsl, wan, firewall;
    uint8_t kind;
  };
  const Case cases[] = {
      {"R-720W", "R-720W", true, false, false, 1},  // the name before the link type
      {"SALVANTO", "SALVANTO", false, true, false, 5},
      {"X-1", "SALVANTO 4G", true, false, true, 5},
      {"X-1", "SALVANTO LITE", false, false, false, 5},
      {"VRX724W EE", "", false, true, true, 4},
      {"VRX960N EE", "", false, true, true, 4},
      {"R-5302HVL-Q1", "", true, true, true, 3},
      {"R-5300", "", true, false, true, 0},
      {"R-5300", "", true, true, false, 2},  // ADSL before Ethernet
      {"VRX724W", "", false, true, true, 1},
      {"PLA-200", "", false, false, false, 0},
  };
  // Each case starts from a fresh TDev and sets only these five fields, so nothing carries over
  // from one case to the next.
  for (const Case& c : cases) {
    TDev device;
    device.Device.ModelName = c.model;
    device.Model = c.deviceModel;
    device.Device.LINK_TYPE_ADSL = c.adsl;
    device.Device.LINK_TYPE_WAN = c.wan;
    device.Device.FIRWALL = c.firewall;
    EXPECT_EQ(PortForwardingKind(device), c.kind) << c.model << " / " << c.deviceModel;
  }
}

// Builds a shared host. Tests hand the same pointer to the host list and to a rule, so both refer
// to one object.
std::shared_ptr<THost> Host(const std::string& ip, const std::string& mac, const std::string& name,
                            bool thisPc = false) {
  auto host = std::make_shared<THost>();
  host->Ip = ip;
  host->Mac = mac;
  host->Name = name;
  host->IsThisPc = thisPc;
  return host;
}

// Copies the service into a new shared object, so each rule has a service of its own. The host
// pointer is shared, not copied.
std::shared_ptr<TRule> Rule(const TService& service, std::shared_ptr<THost> host) {
  auto rule = std::make_shared<TRule>();
  rule->Service = std::make_shared<TService>(service);
  rule->Host = std::move(host);
  return rule;
}

// An empty list gives a single fixed paragraph. Otherwise one table row is produced per rule, in
// the order the rules were added. Ports show as "first-last", or as one number when the two are
// equal.
TEST(RulesSummary, NoRulesAnUnnamedThisPcAndEscapedNames) {
  TRulesList rules;
  EXPECT_EQ(RulesSummary(rules), "<p>Все входящие соединения блокируются.</p>");
  // This PC with an empty name is shown as its address followed by the this-computer marker.
  rules.Add(Rule({"web", TService::TcpUdp, 8080, 8081, TService::Custom},
                 Host("192.168.1.2", "02:00:00:00:00:02", "", true)));
  // A named host is shown by name with its address in parentheses. The name is HTML-escaped: <, >,
  // & and " become entities.
  rules.Add(Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard},
                 Host("192.168.1.30", "02:00:00:00:00:30", "<b>x</b> & \"nas\"")));
  // A host named "-" is shown by its address alone.
  rules.Add(Rule({"FTP", TService::Tcp, 20, 21, TService::Standard},
                 Host("192.168.1.20", "02:00:00:00:00:20", "-")));
  EXPECT_EQ(RulesSummary(rules),
            "<TABLE cellSpacing=5 cellPadding=0 border=0><TBODY style = \"vertical-align:top\">"
            "<TR><TD><B>Порт (Приложение)</B></TD><TD><B>Компьютер/Сервер</B></TD></TR>"
            "<TR><TD>8080-8081 (web)</TD><TD>192.168.1.2 (этот компьютер)</TD></TR>"
            "<TR><TD>80 (HTTP)</TD><TD>&lt;b&gt;x&lt;/b&gt; &amp; &quot;nas&quot; "
            "(192.168.1.30)</TD></TR>"
            "<TR><TD>20-21 (FTP)</TD><TD>192.168.1.20</TD></TR></TBODY></TABLE>");
}

// After a write, the rules the device took come first; a rule the wizard left out itself stands
// under a note of its own, never among those the device did not take; and where none was
// written the summary says so.
TEST(RulesSummary, TheRulesTheWizardLeftOutStandApartFromThoseTheDeviceDidNotTake) {
  // Three rules end up in three different states: web is written, gre is left out by the wizard,
  // and FTP is neither, so it counts as not taken by the device.
  TRulesList rules;
  rules.Add(Rule({"web", TService::TcpUdp, 8080, 8081, TService::Custom},
                 Host("192.168.1.2", "02:00:00:00:00:02", "-")));
  rules.Add(Rule({"gre", TService::OtherProtocol, 47, 47, TService::Custom},
                 Host("192.168.1.20", "02:00:00:00:00:20", "-")));
  rules.Add(Rule({"FTP", TService::Tcp, 20, 21, TService::Standard},
                 Host("192.168.1.21", "02:00:00:00:00:21", "-")));
  rules.Items(0)->Written = true;
  rules.Items(1)->LeftOut = true;
  // The note passed in is HTML-escaped as well: "<out>" comes out as "&lt;out&gt;".
  const std::string summary = WrittenRulesSummary(rules, "left <out>");
  const std::size_t leftOut = summary.find("<p>left &lt;out&gt;</p>");
  const std::size_t notTaken = summary.find("Устройство не приняло");
  ASSERT_NE(leftOut, std::string::npos) << summary;
  ASSERT_NE(notTaken, std::string::npos) << summary;
  // The order checked is: written rules, then the left-out note with its rules, then the not-taken
  // heading with the rest.
  EXPECT_LT(summary.find("8080-8081 (web)"), leftOut);
  EXPECT_GT(summary.find("47 (gre)"), leftOut);
  EXPECT_LT(summary.find("47 (gre)"), notTaken) << summary;
  EXPECT_GT(summary.find("20-21 (FTP)"), notTaken);
  // RulesNotWritten counts every rule not written, left-out ones included (gre and FTP give 2).
  // RulesLeftOut counts only gre.
  EXPECT_EQ(RulesNotWritten(rules), 2);
  EXPECT_EQ(RulesLeftOut(rules), 1);

  // After these changes no rule is written and all three are left out. The summary therefore opens
  // with the none-written sentence followed at once by the note, and the not-taken heading is
  // absent because no rule falls under it.
  rules.Items(0)->Written = false;
  rules.Items(2)->LeftOut = true;
  rules.Items(0)->LeftOut = true;
  const std::string none = WrittenRulesSummary(rules, "left out");
  EXPECT_EQ(none.find("<p>Ни одно правило не записано.</p><p>left out</p>"), 0u) << none;
  EXPECT_EQ(none.find("Устройство не приняло"), std::string::npos) << none;
}

// The rule console over a table channel: it sends through the one line sender, as the steps'
// does over their session.
class TableConsole : public ReplyTableChannel, public RuleConsole {
 public:
  std::map<std::string, std::string> commands;  // "SECTION/KEY" -> text
  // The model name reported through the model hook. Tests set it before writing.
  std::string model = "R-5300";
  std::vector<std::string> log;

  // The channel base is listed first, so it is fully built before RuleConsole receives *this.
  // Going by the first Send in the sending test, lines with no table reply are answered "OK". The
  // hooks read members that are built after both bases, so they can only be relied on once
  // construction has finished.
  TableConsole()
      : ReplyTableChannel("OK"),
        RuleConsole(*this,
                    {.command = [this](const std::string& section,
                                       const std::string& key) -> std::optional<std::string> {
                       // A missing key yields nullopt, which is how a test models a device without
                       // that command.
                       const auto found = commands.find(section + "/" + key);
                       if (found == commands.end()) return std::nullopt;
                       return found->second;
                     },
                     .pause = [](int) { return true; },
                     .log = [this](const std::string& text) { log.push_back(text); },
                     .model = [this] { return model; }}) {}
  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Searches sent, the channel's record of each line that actually went out, resends included.
  bool Sent(const std::string& part) const {
    for (const std::string& line : sent)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// The three lists that the read and write calls take together. Each case builds a fresh set so
// results do not leak between cases.
struct Lists {
  TRulesList rules;
  TServicesList services;
  THostList hosts;
};

// A name, an address or a protocol that cannot go into the dialect's lines keeps its rule off the
// device (logged); the next rule takes the number the skipped one would have had.
TEST(RuleWrite, AValueThatCannotGoIntoItsLineKeepsOnlyItsRuleOff) {
  // Each case pairs a kind with the value that kind refuses and the fragment that logs the
  // refusal. Kinds 0 and 2 refuse names with a space or semicolon, kind 4 refuses an address with
  // trailing text, and kinds 1 and 3 refuse a protocol other than TCP or UDP.
  struct Case {
    uint8_t kind;
    TService bad;
    std::string hostIp;
    const char* why;
  };
  const Case cases[] = {
      {0, {"my app", TService::Tcp, 81, 81, TService::Custom}, "192.168.1.5", "a-z, 0-9"},
      {2, {"x;sys reboot", TService::Tcp, 81, 81, TService::Custom}, "192.168.1.5", "a-z, 0-9"},
      {4, {"cam", TService::Tcp, 81, 81, TService::Custom}, "192.168.1.5 1;x", "no IPv4"},
      {1, {"gre", TService::OtherProtocol, 81, 81, TService::Custom}, "192.168.1.5", "neither"},
      {3, {"gre", TService::OtherProtocol, 81, 81, TService::Custom}, "192.168.1.5", "neither"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    Lists lists;
    TableConsole console;
    lists.rules.Add(Rule(c.bad, Host(c.hostIp, "", "-")));
    lists.rules.Add(
        Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, Host("192.168.1.20", "", "-")));
    lists.rules.WriteRules(c.kind, console, lists.services, lists.hosts);
    EXPECT_TRUE(console.Logged(c.why));
    // The trailing space keeps a longer word that merely contains the bad name from counting as a
    // match.
    EXPECT_FALSE(console.Sent(c.bad.Name + " ")) << "the bad name reaches no line";
    EXPECT_FALSE(console.Sent("192.168.1.5")) << "the bad rule reaches no line";
    EXPECT_TRUE(console.Sent("192.168.1.20")) << "the good rule is written";
    EXPECT_TRUE(lists.rules.Items(0)->LeftOut) << "the wizard left it out, not the device";
    EXPECT_FALSE(lists.rules.Items(1)->LeftOut);
    // The good rule, second in the list, goes out as entry 2 and not 3, so the number of the
    // skipped rule is reused.
    if (c.kind == 0 || c.kind == 2 || c.kind == 3) {
      EXPECT_TRUE(console.Sent("ip nat server edit 2 forwardip 192.168.1.20"));
    }
    // The application-list kind writes the good rule into slot 1, the first one, because the bad
    // rule took no slot.
    if (c.kind == 4) {
      EXPECT_TRUE(console.Sent("ip nat applist modrule 1 HTTP 80 192.168.1.20 1"));
    }
  }
}

// The NAT table and LAN_NAT carry ports, never the application's name: a name the other
// dialects' lines refuse keeps no rule of theirs off the device. A rule whose line goes
// unanswered is not marked written; the others are.
TEST(RuleWrite, ANameIsCheckedOnlyWhereALineCarriesIt) {
  // Kinds 1 and 5 carry only the address, protocol code and port, so the name "My Camera", which
  // ServiceNameProblem would refuse, still lets its rule go out.
  const struct {
    uint8_t kind;
    const char* line;
  } cases[] = {{1, "ip nat server add 192.168.1.5 0 2 81"}, {5, "nat add 192.168.1.5 0 2 81"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    Lists lists;
    TableConsole console;
    // Kind 5 takes the start of its add line from the model's LAN_NAT/ADD command, "nat add". Kind
    // 1 uses its own fixed prefix.
    console.model = "SALVANTO";
    console.commands = {{"LAN_NAT/ADD", "nat add"}};
    lists.rules.Add(
        Rule({"My Camera", TService::Tcp, 81, 81, TService::Custom}, Host("192.168.1.5", "", "-")));
    lists.rules.Add(
        Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, Host("192.168.1.20", "", "-")));
    // The HTTP rule's add line fails its first sending. That one failure is enough to leave the
    // rule unwritten without marking it as left out.
    console.failFirst[c.kind == 1 ? "ip nat server add 192.168.1.20 0 2 80"
                                  : "nat add 192.168.1.20 0 2 80"] = 1;
    lists.rules.WriteRules(c.kind, console, lists.services, lists.hosts);
    EXPECT_TRUE(console.Sent(c.line));
    EXPECT_TRUE(lists.rules.Items(0)->Written);
    EXPECT_FALSE(lists.rules.Items(1)->Written) << "its line went unanswered";
    EXPECT_FALSE(lists.rules.Items(1)->LeftOut) << "the device did not take it";
  }
}

// The rule console sends through the one line sender: a device that leaves three commands in a
// row unanswered counts as gone, and nothing more goes out to it, whatever is asked later.
TEST(RuleConsoleSending, ADeviceSilentForThreeCommandsGetsNoMore) {
  // Each of a, b and c goes unanswered on its first two sendings. a is sent with resend and goes
  // out twice, both unanswered. b and c go out once each. After c, three commands in a row are
  // silent, and "later" is never sent.
  TableConsole console;
  for (const char* line : {"a", "b", "c"}) console.failFirst[line] = 2;
  EXPECT_EQ(console.Send({.line = "ok"}), std::optional<std::string>("OK"));
  EXPECT_EQ(console.Send({.line = "a", .resend = true}), std::nullopt);
  EXPECT_EQ(console.Send({.line = "b"}), std::nullopt);
  EXPECT_FALSE(console.GaveUp());
  EXPECT_EQ(console.Send({.line = "c"}), std::nullopt);
  EXPECT_TRUE(console.GaveUp());
  EXPECT_EQ(console.Send({.line = "later"}), std::nullopt);
  EXPECT_EQ(console.sent, (std::vector<std::string>{"ok", "a", "a", "b", "c"}));
  // Unanswered counts commands, not sendings: a went out twice but counts once, for a total of 3.
  // The call is qualified to name RuleConsole's count.
  EXPECT_EQ(console.RuleConsole::Unanswered(), 3);
  EXPECT_TRUE(console.Logged("No answer to \"a\": sent once more"));
  EXPECT_TRUE(console.Logged("nothing more is sent"));
}

// The name a rule read from the device is written under where its own cannot go into a line.
TEST(RuleValues, AWritableNameForEveryName) {
  // Each unwritable character becomes one underscore: "Камера 2" gives seven underscores and "2",
  // counted by character, not by byte. A name with nothing writable left, such as "Камера" or "",
  // becomes "app" plus the port, e.g. app8000. Names longer than 32 characters are cut to 32.
  const struct {
    const char* name;
    int32_t port;
    std::string written;
  } cases[] = {
      {"Web Server", 8080, "Web_Server"},
      {"My Camera", 8000, "My_Camera"},
      {"Камера", 8000, "app8000"},
      {"Камера 2", 8000, "_______2"},
      {"web;reboot", 80, "web_reboot"},
      {"", 21, "app21"},
      {"x\r\nsys reboot", 22, "x__sys_reboot"},
      {"123456789012345678901234567890123", 1, "12345678901234567890123456789012"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WritableServiceName(c.name, c.port), c.written) << c.name;
    // Every result here passes ServiceNameProblem, so a rule read from the device can always be
    // written back under some name.
    EXPECT_EQ(ServiceNameProblem(WritableServiceName(c.name, c.port)), "") << c.name;
  }
}

// A line of the clear or a NAT entry whose first sending failed goes once more; the firewall's
// destination lines wait for the prompt only and go once.
TEST(RuleWrite, AFailedFirstSendingIsSentOnceMore) {
  Lists lists;
  TableConsole console;
  // The clear line fails only once, so its second sending is answered and it goes out two times in
  // all.
  console.failFirst["ip nat server clear 1"] = 1;
  // This entry fails twice but is sent only twice: a failed first sending gets exactly one more
  // try, never a third.
  console.failFirst["ip nat server edit 2 forwardip 192.168.1.20"] = 2;
  // The firewall destination line is not retried even though it fails once.
  console.failFirst["config edit firewall set 2 rule 1 tcp destport-single 80"] = 1;
  lists.rules.Add(
      Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, Host("192.168.1.20", "", "-")));
  lists.rules.WriteRules(0, console, lists.services, lists.hosts);
  const auto count = [&console](const std::string& line) {
    return std::count(console.sent.begin(), console.sent.end(), line);
  };
  EXPECT_EQ(count("ip nat server clear 1"), 2);
  EXPECT_EQ(count("ip nat server edit 2 forwardip 192.168.1.20"), 2) << "once more, not twice";
  EXPECT_EQ(count("config edit firewall set 2 rule 1 tcp destport-single 80"), 1);
  // The firewall save is the last line of the write for kind 0.
  EXPECT_EQ(console.sent.back(), "config save firewall");
}

// A model without the command a line starts with: the line is not sent (no bare tail), logged.
TEST(RuleWrite, AMissingModelCommandSendsNoTailAlone) {
  Lists lists;
  TableConsole console;
  // The SALVANTO model has only the two clear commands. Every other line that starts with a model
  // command is held back, and the missing "SECTION/KEY" is logged.
  console.model = "SALVANTO";
  console.commands = {{"LAN_NAT/CLEAR_ALL", "nat clear all"},
                      {"LAN_DHCP_STATIC/CLEAR_ALL", "dhcp static clear all"}};
  auto pc = Host("192.168.1.2", "02:00:00:00:00:02", "", true);
  lists.hosts.AddHost(pc);
  lists.rules.Add(Rule({"web", TService::TcpUdp, 8080, 8081, TService::Custom}, pc));
  lists.rules.WriteRules(5, console, lists.services, lists.hosts);
  lists.rules.WriteStaticLeases(5, console, lists.services, lists.hosts);
  lists.rules.ApplyChanges(5, console);
  // Only the lines with a known command, plus the fixed "sys delayed", go out. No add or apply
  // line is sent without its command.
  EXPECT_EQ(console.sent,
            (std::vector<std::string>{"sys delayed", "nat clear all", "dhcp static clear all"}));
  // The lease clear is sent with a pause of 100 per character.
  EXPECT_EQ(console.charPauses.back(), 100) << "the lease clear goes slowly";
  EXPECT_TRUE(console.Logged("LAN_NAT/ADD"));
  EXPECT_TRUE(lists.rules.Items(0)->LeftOut) << "no line of it went out: the device never had it";
  EXPECT_TRUE(console.Logged("LAN_DHCP_STATIC/ADD"));
  EXPECT_TRUE(console.Logged("SYS/APPLY"));
}

// Kinds 0 and 2 clear the device's rules and leases and reboot it even for an empty list; the
// leases go only to listed hosts whose MAC a rule uses, never to an unknown or bad MAC.
TEST(RuleWrite, AnEmptyListStillClearsAndLeasesGoOnlyToTheRulesHosts) {
  // For both kinds, an empty list still loads, clears and saves NAT set 1, deletes and saves
  // firewall set 2, clears the leases and reboots. Kind 0 also saves the firewall under its full
  // name.
  for (const uint8_t kind : {uint8_t{0}, uint8_t{2}}) {
    Lists lists;
    TableConsole console;
    lists.rules.WriteRules(kind, console, lists.services, lists.hosts);
    lists.rules.WriteStaticLeases(kind, console, lists.services, lists.hosts);
    lists.rules.ApplyChanges(kind, console);
    std::vector<std::string> expected = {"ip nat server load 1", "ip nat server clear 1",
                                         "ip nat server save", "config delete fire set 2",
                                         "config save fire"};
    if (kind == 0) expected.push_back("config save firewall");
    expected.push_back("ip dhcp enif0 static delete all");
    expected.push_back("sys reboot");
    EXPECT_EQ(console.sent, expected) << int(kind);
  }
  Lists lists;
  TableConsole console;
  // Of these hosts, only the desktop is both listed and used by a rule with a valid MAC. "unused"
  // has no rule, "bad" has five pairs, and the VNC host is not in the host list.
  auto desktop = Host("192.168.1.20", "00:1a:2b:3c:4d:20", "desktop");
  auto bad = Host("192.168.1.21", "00:1a:2b:3c:4d", "bad");
  lists.hosts.AddHost(Host("192.168.1.30", "02:00:00:00:00:30", "unused"));
  lists.hosts.AddHost(desktop);
  lists.hosts.AddHost(bad);
  lists.rules.Add(Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, desktop));
  lists.rules.Add(Rule({"SSH", TService::Tcp, 22, 22, TService::Custom}, bad));
  lists.rules.Add(
      Rule({"VNC", TService::Tcp, 5900, 5900, TService::Custom}, Host("192.168.1.40", "", "-")));
  lists.rules.WriteStaticLeases(4, console, lists.services, lists.hosts);
  EXPECT_EQ(console.sent,
            (std::vector<std::string>{"ip dhcp enif0 static delete all",
                                      "ip dhcp enif0 static update 1 00:1a:2b:3c:4d:20 "
                                      "192.168.1.20"}));
  // The clear goes with a pause of 10 per character and the lease update with 50.
  EXPECT_EQ(console.charPauses, (std::vector<int>{10, 50}));
  EXPECT_TRUE(console.Logged("No static lease for \"00:1a:2b:3c:4d\""));
}

// The device's own reservations (a printer's, a storage device's) read before the write go back
// after the clear beside the rules' computers, also with no rule at all; a rule's computer keeps
// its own lease, and a second lease at an address taken is left out, logged.
TEST(RuleWrite, TheDevicesOwnReservationsAreWrittenBackBesideTheRulesHosts) {
  struct Case {
    const char* name;
    uint8_t kind;
    bool rule;  // a rule forwards to the desktop
    std::string leaseLine, leaseTable;
    std::vector<std::string> written;
    const char* logged;
  };
  // Rows 2 and 3 share the address .20. The device's own lease of ...:99 at .20 clashes with the
  // desktop's and is left out.
  const std::string enif0 =
      "Static DHCP table\r\nNo. mac               ip\r\n"
      "1       00:1a:2b:3c:4d:30 192.168.1.30\r\n"
      "2       00:1a:2b:3c:4d:20 192.168.1.20\r\n"
      "3       00:1a:2b:3c:4d:99 192.168.1.20\r\n"
      "4       00:00:00:00:00:00 0.0.0.0\r\n";
  const std::string slease =
      "Static DHCP Lease Table\r\n=====================\r\nNo.     MAC Address       IP Address\r\n"
      "1       00:1a:2b:3c:4d:30 192.168.1.30\r\n=====================\r\n";
  // Without a rule the device's leases go back in table order: .30, then .20. With a rule the
  // rule's desktop comes first as lease 1 and .30 follows. Kind 1 uses the model's commands and
  // writes the MAC without colons.
  const Case cases[] = {
      {"the user changed nothing and forwards nothing",
       4,
       false,
       "ip dhcp enif0 static disp",
       enif0,
       {"ip dhcp enif0 static delete all",
        "ip dhcp enif0 static update 1 00:1a:2b:3c:4d:30 192.168.1.30",
        "ip dhcp enif0 static update 2 00:1a:2b:3c:4d:20 192.168.1.20"},
       "lease of 00:1a:2b:3c:4d:99 at 192.168.1.20 is not written back"},
      {"a rule to the desktop",
       0,
       true,
       "ip dhcp enif0 static disp",
       enif0,
       {"ip dhcp enif0 static delete all",
        "ip dhcp enif0 static update 1 00:1a:2b:3c:4d:20 192.168.1.20",
        "ip dhcp enif0 static update 2 00:1a:2b:3c:4d:30 192.168.1.30"},
       "lease of 00:1a:2b:3c:4d:99 at 192.168.1.20 is not written back"},
      {"the model's commands",
       1,
       true,
       "ip dhcp slease disp",
       slease,
       {"ip dhcp slease clearall", "ip dhcp slease add 001a2b3c4d20 192.168.1.20",
        "ip dhcp slease add 001a2b3c4d30 192.168.1.30"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lists lists;
    TableConsole console;
    console.commands = {{"LAN_DHCP_STATIC/STATUS", "ip dhcp slease disp"},
                        {"LAN_DHCP_STATIC/CLEAR_ALL", "ip dhcp slease clearall"},
                        {"LAN_DHCP_STATIC/ADD", "ip dhcp slease add"}};
    console.replies[c.leaseLine] = {c.leaseTable};
    // The scan's desktop, listed in the device's lease table too.
    auto desktop = Host("192.168.1.20", "00:1a:2b:3c:4d:20", "desktop");
    lists.hosts.AddHost(desktop);
    // Reads the device's lease table before writing, through the same table console, so that its
    // reservations can be written back.
    lists.hosts.ReadDhcpTable(c.kind, ListConsoleOver(console));
    if (c.rule) lists.rules.Add(Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, desktop));
    // Drops the reading lines, so only the write's lines are compared.
    console.sent.clear();
    lists.rules.WriteStaticLeases(c.kind, console, lists.services, lists.hosts);
    EXPECT_EQ(console.sent, c.written);
    if (c.logged) {
      EXPECT_TRUE(console.Logged(c.logged));
    }
  }
}

// The enif0 table holds eight leases: those past it are logged, not sent.
TEST(RuleWrite, LeasesPastTheTablesRoomAreLoggedNotSent) {
  Lists lists;
  TableConsole console;
  std::string table = "Static DHCP table\r\nNo. mac               ip\r\n";
  // Fills the table with eight leases, ...:31 to ...:38, at .31 to .38.
  for (int i = 1; i <= 8; ++i)
    table += std::to_string(i) + "       00:1a:2b:3c:4d:3" + std::to_string(i) + " 192.168.1.3" +
             std::to_string(i) + "\r\n";
  console.replies["ip dhcp enif0 static disp"] = {table};
  auto desktop = Host("192.168.1.20", "00:1a:2b:3c:4d:20", "desktop");
  lists.hosts.AddHost(desktop);
  lists.hosts.ReadDhcpTable(0, ListConsoleOver(console));
  lists.rules.Add(Rule({"HTTP", TService::Tcp, 80, 80, TService::Standard}, desktop));
  console.sent.clear();
  lists.rules.WriteStaticLeases(0, console, lists.services, lists.hosts);
  // Nine lines: the clear plus eight updates. The rule's desktop takes place 1, the device's first
  // seven leases take places 2 to 8, and ...:38 is left without a place and logged.
  ASSERT_EQ(console.sent.size(), 9u);
  EXPECT_EQ(console.sent[1], "ip dhcp enif0 static update 1 00:1a:2b:3c:4d:20 192.168.1.20");
  EXPECT_EQ(console.sent[8], "ip dhcp enif0 static update 8 00:1a:2b:3c:4d:37 192.168.1.37");
  EXPECT_TRUE(console.Logged("No room for the static lease of 00:1a:2b:3c:4d:38"));
}

// The application list, the NAT server set and LAN_NAT make rules of a listing whose ports no
// listed service has: a custom service of both protocols named after the entry; a reserved or
// default entry makes none.
TEST(RuleRead, UnknownPortsMakeCustomServicesAndReservedEntriesNone) {
  Lists lists;
  TableConsole console;
  // The set holds a default entry, a reserved entry, and two entries whose ports no listed service
  // has: a UDP game range and a GRE entry.
  console.replies["ip nat server disp 1"] = {
      NatSet({{"  1 Default              default             0.0.0.0", "    Yes    ALL"},
              {"  2 game                 27960-27961         192.168.1.20", "    Yes    UDP"},
              {"  3 RR-Reserved          1723-1723           192.168.1.1", "    Yes    TCP"},
              {"  4 gre                  47-47               192.168.1.21", "    Yes    GRE"}})};
  // The read ends by sending an empty line, and this gives that line an empty reply.
  console.replies[""] = {""};
  // The service count is taken first, so the check below counts only the services the read adds.
  const int services = lists.services.GetCount();
  lists.rules.ReadRules(2, console, lists.services, lists.hosts);
  ASSERT_EQ(lists.rules.GetCount(), 2);
  const TService& game = *lists.rules.Items(0)->Service;
  EXPECT_EQ(game.Name, "game");
  EXPECT_EQ(game.Protocol, TService::Udp);
  EXPECT_EQ(game.Kind, TService::Custom);
  EXPECT_EQ(lists.rules.Items(0)->Host->Ip, "192.168.1.20");
  EXPECT_EQ(lists.rules.Items(1)->Service->Protocol, TService::OtherProtocol);
  // Only the two custom services are added: game over UDP and gre with the other protocol. The
  // default and reserved entries produce neither a rule nor a service.
  EXPECT_EQ(lists.services.GetCount(), services + 2) << "RR-Reserved adds no service";
  EXPECT_EQ(lists.services.FindByName("RR-Reserved"), nullptr);
  // The read sends exactly three lines: "lo 1" to load the set, the display of set 1, and the
  // empty line.
  EXPECT_EQ(console.sent,
            (std::vector<std::string>{"ip nat server lo 1", "ip nat server disp 1", ""}));
}

}  // namespace
