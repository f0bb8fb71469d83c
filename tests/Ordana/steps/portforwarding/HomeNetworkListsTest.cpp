// The lists' device dialects over a console table (line -> reply, every line sent recorded), the
// NAT_RULES section of a real settings file, and the scan's naming stages over search results.

#include "Ordana/device/search/PelixClient.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "Platform/win/IniFile.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// A device console as a table channel, the log of the lists over it. The lists send through the
// one line sender over it, as over a session.
struct ConsoleTable : ReplyTableChannel {
  // The channel is handed "\r\n> ", the same text the NAT and lease replies below end on, so a
  // reply and its prompt read as one console answer.
  ConsoleTable() : ReplyTableChannel("\r\n> ") {}
  // Every line the lists log lands here, one per line, so tests search it with find and print it
  // when an expectation fails.
  std::string log;
  // Model command lines keyed by (section, key). The lookup given to the lists answers from this
  // map and yields nullopt for any pair it lacks, which the second DHCP test uses to check that
  // nothing is sent then.
  std::map<std::pair<std::string, std::string>, std::string> commands;

  // Builds a fresh ListConsole over this table on each call. Both lambdas capture this, so the
  // table must outlive every console it returns; the tests build and use one within a single
  // statement.
  ListConsole Console() {
    return ListConsoleOver(
        *this,
        [this](const std::string& section, const std::string& key) -> std::optional<std::string> {
          // The section and key are looked up exactly as given, with no case folding.
          const auto found = commands.find({section, key});
          if (found == commands.end()) return std::nullopt;
          return found->second;
        },
        [this](const std::string& text) { log += text + "\n"; });
  }
};

// Flattens a host list into (ip, mac, name) tuples in list order, so one EXPECT_EQ compares a
// whole list and gtest prints both sides on a mismatch.
std::vector<std::tuple<std::string, std::string, std::string>> Rows(const THostList& hosts) {
  std::vector<std::tuple<std::string, std::string, std::string>> rows;
  for (int i = 0; i < hosts.GetCount(); ++i)
    rows.emplace_back(hosts.Items(i)->Ip, hosts.Items(i)->Mac, hosts.Items(i)->Name);
  return rows;
}

// An echoed command, a title, a header and nine rows, then the prompt. Row 5 carries text after
// its address, so it must be logged, not read or passed on. Dialects 0 and 4 and the logging test
// all read this same reply.
const char* const kStaticTable =
    "ip dhcp enif0 static disp\r\n"
    "Static DHCP table\r\n"
    "No. mac               ip\r\n"
    "  1     00:1A:2B:3C:4D:01 192.168.1.20\r\n"
    "  2     00:00:00:00:00:00 0.0.0.0\r\n"
    "  3     00:1a:2b:3c:4d:01 192.168.1.22\r\n"
    "  4     -                 -\r\n"
    "  5     00:1A:2B:3C:4D:05 192.168.1.25; sys reboot\r\n"
    "  6     00:1A\r\n"
    "  7     00:1A:2B:3C:4D:07 192.168.1.27\r\n"
    "  8     00:1A:2B:3C:4D:08 192.168.1.28\r\n"
    "  9     00:1A:2B:3C:4D:09 192.168.1.29\r\n"
    "> ";

// Each case pairs a dialect kind with the one line it must send and the hosts it must add; every
// host read from a lease table gets the name "-".
TEST(ReadDhcpTable, ReadsTheStaticLeasesInEachDialect) {
  using Hosts = std::vector<std::tuple<std::string, std::string, std::string>>;
  // kind picks the dialect, line is the command that kind sends, reply is the table's answer to
  // it, and hosts are the expected rows.
  struct Case {
    uint8_t kind;
    std::string line, reply;
    Hosts hosts;
  };
  // Dialect 1 reads only between the two rules, so row 3 after the closing rule is dropped.
  // Dialect 5 reads from its header up to "done", so row 2 after it is dropped.
  const Case cases[] = {
      // Eight rows after the header: the empty slot, a MAC listed twice, a row without a MAC,
      // a row whose address does not read and a short row add nothing; the ninth is not read.
      {0,
       "ip dhcp enif0 static disp",
       kStaticTable,
       {{"192.168.1.20", "00:1A:2B:3C:4D:01", "-"},
        {"192.168.1.27", "00:1A:2B:3C:4D:07", "-"},
        {"192.168.1.28", "00:1A:2B:3C:4D:08", "-"}}},
      {4,
       "ip dhcp enif0 static disp",
       kStaticTable,
       {{"192.168.1.20", "00:1A:2B:3C:4D:01", "-"},
        {"192.168.1.27", "00:1A:2B:3C:4D:07", "-"},
        {"192.168.1.28", "00:1A:2B:3C:4D:08", "-"}}},
      {1,
       "ip dhcp slease disp",
       "ip dhcp slease disp\r\n"
       "======================================\r\n"
       "Index   MAC Address       IP Address\r\n"
       "1       00:1A:2B:3C:4D:01 192.168.1.20\r\n"
       "2       00:1A:2B:3C:4D:02 192.168.1.21\r\n"
       "======================================\r\n"
       "3       00:1A:2B:3C:4D:03 192.168.1.23\r\n",
       {{"192.168.1.20", "00:1A:2B:3C:4D:01", "-"}, {"192.168.1.21", "00:1A:2B:3C:4D:02", "-"}}},
      {5,
       "lan dhcp static status",
       "Static leases\r\n"
       "No  IP Address\r\n"
       "1       00:1A:2B:3C:4D:01 192.168.1.20\r\n"
       "done\r\n"
       "2       00:1A:2B:3C:4D:02 192.168.1.21\r\n",
       {{"192.168.1.20", "00:1A:2B:3C:4D:01", "-"}}},
      // Without its header a table gives nothing.
      {0,
       "ip dhcp enif0 static disp",
       "Unknown command\r\n  1     00:1A:2B:3C:4D:01 192.168.1.20\r\n",
       {}},
      {1, "ip dhcp slease disp", "garbage", {}},
  };
  // A new table per case keeps each case's sent lines and log apart.
  for (const Case& c : cases) {
    ConsoleTable table;
    // The reply is keyed by the exact line, so a dialect sending any other text finds no reply and
    // fails the sent-lines check.
    table.replies[c.line] = {c.reply};
    // Dialect 5 takes its command from this pair; the other dialects must ignore it, which the
    // check on sent lines proves.
    table.commands[{"LAN_DHCP_STATIC", "STATUS"}] = "lan dhcp static status";
    THostList hosts;
    hosts.ReadDhcpTable(c.kind, table.Console());
    // Exactly one line is sent per read. kind is streamed as an int because a uint8_t would print
    // as a character.
    EXPECT_EQ(table.sent, std::vector<std::string>{c.line}) << int(c.kind);
    // The log follows the kind in the failure text so a missing row can be traced to the reason it
    // was logged.
    EXPECT_EQ(Rows(hosts), c.hosts) << int(c.kind) << "\n" << table.log;
  }
}

// The unreadable row is logged with its own text, and a model whose command pair is absent logs
// that pair and sends nothing.
TEST(ReadDhcpTable, RowsThatDoNotReadAreLoggedAndAModelWithoutTheCommandSendsNothing) {
  ConsoleTable table;
  table.replies["ip dhcp enif0 static disp"] = {kStaticTable};
  THostList hosts;
  hosts.ReadDhcpTable(0, table.Console());
  // Finding the row's text after the address shows the whole row was logged as it came.
  EXPECT_NE(table.log.find("192.168.1.25; sys reboot"), std::string::npos) << table.log;

  ConsoleTable withoutCommand;
  // withoutCommand has an empty commands map, so the kind-5 lookup yields nullopt.
  hosts.ReadDhcpTable(5, withoutCommand.Console());
  EXPECT_TRUE(withoutCommand.sent.empty());
  // The log names the missing pair as "section/key".
  EXPECT_NE(withoutCommand.log.find("LAN_DHCP_STATIC/STATUS"), std::string::npos);
}

// A comparable, printable view of one custom service; the defaulted operator== compares all four
// fields.
struct ServiceRow {
  std::string name;
  uint8_t protocol;
  int32_t first, last;
  bool operator==(const ServiceRow&) const = default;
};
// Lets gtest print mismatching rows; protocol is cast to int so it prints as a number.
std::ostream& operator<<(std::ostream& out, const ServiceRow& row) {
  return out << row.name << " " << int(row.protocol) << " " << row.first << "-" << row.last;
}
// Keeps only services whose Kind is Custom, in list order, so the built-in services never enter
// the comparisons.
std::vector<ServiceRow> Custom(const TServicesList& services) {
  std::vector<ServiceRow> rows;
  for (int i = 0; i < services.GetCount(); ++i) {
    const auto& s = *services.Items(i);
    if (s.Kind == TService::Custom) rows.push_back({s.Name, s.Protocol, s.FirstPort, s.LastPort});
  }
  return rows;
}

// Gives each test its own temporary folder, named from the process id and the test name, so runs
// and tests never share a settings file; TearDown removes it with everything in it.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("hostlists-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Always writes SETUP.INI in the folder, replacing any earlier one. Binary mode keeps "\r\n"
  // byte for byte, which the byte-for-byte section test depends on.
  std::filesystem::path File(const std::string& text) {
    const auto path = folder_ / "SETUP.INI";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Reads the whole file in binary, so line ends compare exactly as written.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder_;
};

// Rows 1 to 3 read; row 2's 20-21 is a known range. Row 4's start is not a number, row 5's single
// port is above 65535, row 6 stops after the address, and row 7 lies past the closing rule.
const char* const kNatTable =
    "ip nat server disp\r\n"
    "Idx     Server IP       Proto   Port Range\r\n"
    "1       192.168.1.2     TCP+UDP 8080-8081\r\n"
    "2       192.168.1.20    TCP     20-21\r\n"
    "3       192.168.1.21    UDP     7000-7001\r\n"
    "4       192.168.1.22    TCP     x-9\r\n"
    "5       192.168.1.23    TCP     70000\r\n"
    "6       192.168.1\r\n"
    "=========================================\r\n"
    "7       192.168.1.24    TCP     7100\r\n"
    "> ";

// The settings file names the 8080-8081 range "web". Unnamed custom services are numbered in
// order, so the UDP row becomes "1" here, while with no file it becomes "2" after 8080-8081 takes
// "1".
TEST_F(SettingsFile, ANatTableNamesItsPortsFromTheSettingsFileElseByNumber) {
  const auto withEntry =
      File("[NAT_RULES]\r\nNAME1=web\r\nPMIN1=8080\r\nPMAX1=8081\r\nCOUNT=1\r\n");
  ConsoleTable table;
  table.replies["ip nat server disp"] = {kNatTable};
  TServicesList services;
  // These two custom services exist only to show that reading the NAT table replaces the custom
  // services read before.
  services.Add(std::make_shared<TService>(TService{"old1", 0, 1, 1, TService::Custom}));
  services.Add(std::make_shared<TService>(TService{"old2", 0, 2, 2, TService::Custom}));
  services.ReadServices(1, table.Console(), withEntry);
  // Ports 20-21 belong to the built-in FTP; rows that do not read are skipped and logged; the
  // custom services read before are gone.
  EXPECT_EQ(Custom(services), (std::vector<ServiceRow>{{"web", TService::TcpUdp, 8080, 8081},
                                                       {"1", TService::Udp, 7000, 7001}}));
  // The closing quote after the short row checks that the log quotes the row's own text and not
  // some longer address.
  for (const char* row : {"x-9", "70000", "192.168.1\""})
    EXPECT_NE(table.log.find(row), std::string::npos) << row << "\n" << table.log;

  TServicesList unnamed;
  // A settings file that does not exist is not an error: every custom service is then named by its
  // number.
  unnamed.ReadServices(1, table.Console(), folder_ / "missing.ini");
  EXPECT_EQ(Custom(unnamed), (std::vector<ServiceRow>{{"1", TService::TcpUdp, 8080, 8081},
                                                      {"2", TService::Udp, 7000, 7001}}));
}

// A listing past what a device holds adds at most its cap, the rest logged: the lease table of
// the NAT table routers (read to its closing rule, however long) and the listings of services.
TEST(ListingCaps, ALongListingAddsUpToItsCap) {
  // Builds a unique MAC from i, with i/256 and i%256 as the last two hex octets; 18 bytes hold the
  // 17 characters and the terminator.
  const auto mac = [](int i) {
    char text[18];
    std::snprintf(text, sizeof text, "02:00:00:00:%02x:%02x", i / 256, i % 256);
    return std::string(text);
  };
  // A dialect-1 lease table: a title, an opening rule and the header, then rows up to the closing
  // rule added below.
  std::string leases = "Static leases\r\n======\r\nNo.     MAC Address       IP Address\r\n";
  for (int i = 0; i < kMaxLeaseRows + 40; ++i)
    leases += "1       " + mac(i) + " 192.168." + std::to_string(i / 200) + "." +
              std::to_string(i % 200 + 1) + "\r\n";
  leases += "======\r\n";
  // The NAT table and the custom-service listing each get ten services past the cap, with distinct
  // single ports 30000+i, so no row is dropped as a duplicate or as a known range.
  std::string table = "NAT server table\r\nIdx     Server IP       Proto   Port Range\r\n";
  std::string custom;
  for (int i = 0; i < kMaxListedServices + 10; ++i) {
    table += "1       192.168.1.2     TCP     " + std::to_string(30000 + i) + "\r\n";
    custom +=
        "Custom Service Name: s" + std::to_string(i) +
        "\r\nCustom Service Type: TCP\r\nCustom Service Start Port: " + std::to_string(30000 + i) +
        "\r\nCustom Service End Port: " + std::to_string(30000 + i) + "\r\n";
  }
  table += "======\r\n";

  ConsoleTable console;
  console.replies["ip dhcp slease disp"] = {leases};
  console.replies["ip nat server disp"] = {table};
  console.replies["config display custom-service"] = {custom};
  THostList hosts;
  hosts.ReadDhcpTable(1, console.Console());
  EXPECT_EQ(hosts.GetCount(), kMaxLeaseRows);
  // The reservations kept for the hosts stop at the same cap as the host list.
  EXPECT_EQ(hosts.Reservations().size(), static_cast<std::size_t>(kMaxLeaseRows));
  EXPECT_NE(console.log.find("more than 256 hosts"), std::string::npos);
  // Kind 0 reads the custom-service listing and kind 1 the NAT table; both stop at the cap. The
  // settings path does not exist, so names come by number.
  for (const uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    TServicesList services;
    services.ReadServices(kind, console.Console(),
                          std::filesystem::temp_directory_path() / "no-such-settings.ini");
    EXPECT_EQ(Custom(services).size(), static_cast<std::size_t>(kMaxListedServices)) << int(kind);
  }
  // One log across both reads, so this finds the overflow note from either listing.
  EXPECT_NE(console.log.find("the rest are not read"), std::string::npos);
}

// The first page ends with "More...Available". The lists answer with an empty line for the next
// page, which repeats "web"; the duplicate must add nothing, and the custom service added before
// is dropped.
TEST(ReadServices, TheCustomServiceListingGivesItsServicesOnce) {
  ConsoleTable table;
  table.replies["config display custom-service"] = {
      "config display custom-service\r\n"
      "Custom Service Name: web\r\n"
      "Custom Service Type: TCP/UDP\r\n"
      "Custom Service Start Port: 8080\r\n"
      "Custom Service End Port: 8081\r\n"
      "Custom Service Name: game\r\n"
      "Custom Service Type: UDP\r\n"
      "Custom Service Start Port: 7000\r\n"
      "Custom Service End Port: seven\r\n"
      "Custom Service Name: odd\r\n"
      "Custom Service Type: ICMP\r\n"
      "Custom Service Start Port: 1\r\n"
      "Custom Service End Port: 1\r\n"
      "More...Available"};
  // The reply to the empty paging line, ending on the prompt so no further page is asked for.
  table.replies[""] = {
      "\r\nCustom Service Name: web\r\n"
      "Custom Service Type: TCP/UDP\r\n"
      "Custom Service Start Port: 8080\r\n"
      "Custom Service End Port: 8081\r\n"
      "Custom Service Name: ssh\r\n"
      "Custom Service Type: TCP\r\n"
      "Custom Service Start Port: 2222\r\n"
      "Custom Service End Port: 2222\r\n> "};
  TServicesList services;
  services.Add(std::make_shared<TService>(TService{"old", 0, 1, 1, TService::Custom}));
  // An empty settings path gives no names from a file; every service here names itself.
  services.ReadServices(0, table.Console(), {});
  EXPECT_EQ(table.sent, (std::vector<std::string>{"config display custom-service", ""}));
  // The first text waited for is the pager's last word, not the prompt.
  EXPECT_EQ(table.waitedFor.front(), "Available");
  // A port that does not read is 0; a service without a protocol the lists know is skipped.
  EXPECT_EQ(Custom(services), (std::vector<ServiceRow>{{"web", TService::TcpUdp, 8080, 8081},
                                                       {"game", TService::Udp, 7000, 0},
                                                       {"ssh", TService::Tcp, 2222, 2222}}));
  // The skipped service is logged by its name.
  EXPECT_NE(table.log.find("odd"), std::string::npos);
}

// The NAT server set's active entries name the services the lists lack: the default and the
// reserved entry name none, an inactive one is not read, a known port range stays the listed
// service, a bad entry line is skipped and logged; the custom services listed before stay.
TEST(ReadServices, TheNatServerSetGivesItsActiveEntriesAsServices) {
  // Each entry takes two lines: the rule's name, port range and server on one, and whether it is
  // active and its protocol on the next. The set ends after entry 8 and is followed by an empty
  // paging line.
  ConsoleTable table;
  table.replies["ip nat server disp"] = {
      "Server Set: 1 Name: default\r\n"
      "No. Rule Name            Start Port-End Port Server IP\r\n"
      "    Active Protocol\r\n"
      "--- -------------------- ------------------- ---------------\r\n"
      "  1 Default              default             0.0.0.0\r\n"
      "    Yes    ALL\r\n"
      "  2 camera               8000-8001           192.168.1.21\r\n"
      "    Yes    UDP\r\n"
      "  3 Games                27016-27016         192.168.1.21\r\n"
      "    No     ALL\r\n"
      "  4 RR-Reserved          1723-1723           192.168.1.1\r\n"
      "    Yes    TCP\r\n"
      "  5 web                  80-80               192.168.1.20\r\n"
      "    Yes    TCP\r\n"
      "  6 broken               90x-91              192.168.1.20\r\n"
      "    Yes    TCP\r\n"
      "  7 both                 9000-9001           192.168.1.22\r\n"
      "    Yes    ALL\r\n"
      "  8 gre                  47-47               192.168.1.22\r\n"
      "    Yes    GRE\r\n"};
  TServicesList services;
  // Added with protocol 0, it must survive this read and compare equal to a Tcp row.
  services.Add(std::make_shared<TService>(TService{"old", 0, 1, 1, TService::Custom}));
  services.ReadServices(3, table.Console(), {});
  EXPECT_EQ(table.sent, (std::vector<std::string>{"ip nat server disp", ""}));
  EXPECT_EQ(table.waitedFor.front(), " 8 ");
  // ALL maps to TcpUdp and a protocol the lists do not name, such as GRE, to OtherProtocol; web's
  // 80-80 stays the listed service and so is not a custom one.
  EXPECT_EQ(Custom(services), (std::vector<ServiceRow>{{"old", TService::Tcp, 1, 1},
                                                       {"camera", TService::Udp, 8000, 8001},
                                                       {"both", TService::TcpUdp, 9000, 9001},
                                                       {"gre", TService::OtherProtocol, 47, 47}}));
  EXPECT_NE(table.log.find("broken"), std::string::npos) << table.log;

  // A listing without the set's table gives nothing and says so.
  ConsoleTable garbage;
  // A reply with no "Server Set: 1" header, ending on the prompt.
  garbage.replies["ip nat server disp"] = {"% Unknown command\r\n> "};
  TServicesList unchanged;
  // With nothing read, the count must stay at the built-in services a new list starts with.
  const int builtIn = unchanged.GetCount();
  unchanged.ReadServices(3, garbage.Console(), {});
  EXPECT_EQ(unchanged.GetCount(), builtIn);
  EXPECT_NE(garbage.log.find("no \"Server Set: 1\" table"), std::string::npos) << garbage.log;
}

// Kind 0 clears first, in this order: load and clear server set 1, delete and save firewall set 2,
// then delete and save custom services 1 to 10 in pairs, 24 lines in all.
std::vector<std::string> ClearLines() {
  std::vector<std::string> lines = {"ip nat server load 1", "ip nat server clear 1",
                                    "config delete firewall set 2", "config save firewall"};
  for (int n = 1; n <= 10; ++n) {
    lines.push_back("config delete custom-service " + std::to_string(n));
    lines.push_back("config save custom-service " + std::to_string(n));
  }
  return lines;
}

// A rule that forwards the given service to one fixed host address.
std::shared_ptr<TRule> RuleFor(const std::shared_ptr<TService>& service) {
  auto rule = std::make_shared<TRule>();
  rule->Service = service;
  rule->Host->Ip = "192.168.1.20";
  return rule;
}

TEST(WriteServices, ClearsTheDevicesForwardingThenWritesTheServicesItsRulesUse) {
  ConsoleTable table;
  TServicesList services;
  TRulesList rules;
  // With no rules only the clearing lines go out, and no service is written.
  services.WriteServices(0, table.Console(), rules);
  EXPECT_EQ(table.sent, ClearLines());

  auto web = std::make_shared<TService>(TService{"web", TService::TcpUdp, 8080, 8081, 2});
  auto unused = std::make_shared<TService>(TService{"unused", TService::Tcp, 9000, 9000, 2});
  // A name holding a line break, which must never reach the console; the expected lines leave it
  // out and the log says it was not written.
  auto injected =
      std::make_shared<TService>(TService{"x\r\nsys reboot", TService::Tcp, 9100, 9100, 2});
  auto other = std::make_shared<TService>(TService{"gre", TService::OtherProtocol, 47, 47, 2});
  // The device's own "WEB" on other ports, listed before the one the rule holds: one service of
  // a name goes to the device, the rule's.
  auto devicesWeb = std::make_shared<TService>(TService{"WEB", TService::Tcp, 7000, 7001, 2});
  for (const auto& s : {devicesWeb, web, unused, injected, other}) services.Add(s);
  // The rules use two built-in services, web, the bad name and gre. "unused" has no rule, so it is
  // never written.
  for (const auto& s :
       {services.FindByName("CounterStrike"), services.FindByName("FTP"), web, injected, other})
    rules.Add(RuleFor(s));

  ConsoleTable written;
  // The range line fails once; the expected list shows it sent again, and the writing then goes on
  // with the protocol and save lines.
  written.failFirst["config edit custom-service 2 range 8080 8081"] = 1;
  services.WriteServices(0, written.Console(), rules);
  // CounterStrike takes slot 1 and web slot 2. FTP sends no lines, and the skipped services take
  // no slot numbers.
  std::vector<std::string> expected = ClearLines();
  for (const char* line :
       {"config edit custom-service 1 name CounterStrike",
        "config edit custom-service 1 range 27015 27015",
        "config edit custom-service 1 ip-protocol tcp/udp", "conf save custom-service 1",
        "config edit custom-service 2 name web", "config edit custom-service 2 range 8080 8081",
        "config edit custom-service 2 range 8080 8081",
        "config edit custom-service 2 ip-protocol tcp/udp", "conf save custom-service 2"})
    expected.push_back(line);
  EXPECT_EQ(written.sent, expected);
  EXPECT_NE(written.log.find("not written"), std::string::npos) << written.log;
  EXPECT_NE(written.log.find("gre"), std::string::npos) << written.log;
  EXPECT_NE(written.log.find("\"WEB\" (7000-7001) not written"), std::string::npos) << written.log;

  // Only kind 0 writes services; every other kind sends nothing at all.
  for (uint8_t kind : {1, 2, 3, 4, 5}) {
    ConsoleTable none;
    services.WriteServices(kind, none.Console(), rules);
    EXPECT_TRUE(none.sent.empty()) << int(kind);
  }
}

// An empty problem text means the name may go into a console line: letters, digits, '-' and '_',
// from 1 to 32 characters. The 32-character name passes and the same name with a 33rd character
// fails.
TEST(ServiceNameProblem, TheNamesThatMayGoIntoAConsoleLine) {
  for (const char* good :
       {"web", "CounterStrike", "a-b_9", "BitTorrentTCP-KDX", "abcdefghijabcdefghijabcdefghij12"})
    EXPECT_EQ(portforwarding::ServiceNameProblem(good), "") << good;
  for (const char* bad : {"", "two words", "a;b", "a\rb", "a\nsys reboot", "веб", "a.b",
                          "abcdefghijabcdefghijabcdefghij123"})
    EXPECT_NE(portforwarding::ServiceNameProblem(bad), "") << bad;
}

// Kind 0 leaves the file untouched. Kind 1 rewrites only NAT_RULES, as NAMEn, PMINn and PMAXn per
// custom service and then COUNT, and keeps the text before and after it exactly.
TEST_F(SettingsFile, SavedNamesReadBackAndOtherSectionsStayByteForByte) {
  const std::string other =
      "; the wizard's settings\r\n[Main]\r\n  Lang = ru ; spoken\r\n\r\nKey=Value\r\n";
  const std::string tail = "[Tail]\r\n# comment\r\nX  =  1\r\n";
  const auto path =
      File(other + "[NAT_RULES]\r\nNAME1=stale\r\nPMIN1=1\r\nPMAX1=2\r\nCOUNT=1\r\n" + tail);
  TServicesList services;
  services.Add(std::make_shared<TService>(TService{"web", 2, 8080, 8081, TService::Custom}));
  services.Add(std::make_shared<TService>(TService{"game", 1, 7000, 7001, TService::Custom}));
  services.SaveNatRules(0, path);
  EXPECT_NE(Read(path).find("stale"), std::string::npos) << "kind 0 leaves the section alone";

  services.SaveNatRules(1, path);
  const std::string text = Read(path);
  // The text before the section is unchanged down to its comment and spacing.
  EXPECT_EQ(text.substr(0, other.size()), other);
  // The section after NAT_RULES must also survive intact, so the rewrite stops where its section
  // ends.
  EXPECT_NE(text.find(tail), std::string::npos) << text;
  const platform::win::IniFile ini(path);
  EXPECT_EQ(ini.ReadSectionValues("NAT_RULES"),
            (std::vector<std::pair<std::string, std::string>>{{"NAME1", "web"},
                                                              {"PMIN1", "8080"},
                                                              {"PMAX1", "8081"},
                                                              {"NAME2", "game"},
                                                              {"PMIN2", "7000"},
                                                              {"PMAX2", "7001"},
                                                              {"COUNT", "2"}}));

  ConsoleTable table;
  table.replies["ip nat server disp"] = {kNatTable};
  TServicesList readBack;
  readBack.ReadServices(1, table.Console(), path);
  // The saved name comes back for the 8080-8081 range; the file stores no protocol, which comes
  // from the table row.
  EXPECT_EQ(Custom(readBack).front(), (ServiceRow{"web", TService::TcpUdp, 8080, 8081}));

  TServicesList none;
  // A list holding only built-in services still rewrites the section, with COUNT "0", and keeps
  // the text before it.
  none.SaveNatRules(3, path);
  EXPECT_EQ(platform::win::IniFile(path).ReadString("NAT_RULES", "COUNT", ""), "0");
  EXPECT_EQ(Read(path).substr(0, other.size()), other);
}

std::shared_ptr<THost> Host(const std::string& ip, const std::string& name = "-") {
  auto host = std::make_shared<THost>();
  host->Ip = ip;
  host->Mac = "02:00:00:00:00:" + ip.substr(ip.rfind('.') + 1);
  host->Name = name;
  return host;
}

TEST(HostScanStages, StorageDevicesAreNamedByTheirModelAndReverseName) {
  THostList hosts;
  for (const char* ip : {"192.168.1.20", "192.168.1.30", "192.168.1.31", "192.168.1.32"})
    hosts.AddHost(Host(ip, ""));
  // Results match hosts by address, so the entry for .99, a host not in the list, changes nothing.
  // The second list gives reverse names by position: .30 gets "nas.home" after its model, and .31
  // and .32 have none.
  hosts.NameStorageDevices({{"192.168.1.30", "", "", "KDX-520"},
                            {"192.168.1.31", "", "", "KDX-520"},
                            {"192.168.1.32", "", "", "<b>x</b>"},
                            {"192.168.1.99", "", "", "KDX-520"}},
                           {"nas.home", "", "", "ghost.home"});
  // A host with no search result keeps its name and address unchanged and stays dtOther.
  EXPECT_EQ(Rows(hosts)[0], std::make_tuple("192.168.1.20", "02:00:00:00:00:20", ""));
  EXPECT_EQ(hosts.Items(0)->DevType, dtOther);
  EXPECT_EQ(hosts.Items(1)->Name, "KDX520 EE, nas.home");
  EXPECT_EQ(hosts.Items(2)->Name, "KDX520 EE");
  // A model the naming does not recognize is kept verbatim as the name.
  EXPECT_EQ(hosts.Items(3)->Name, "<b>x</b>");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(hosts.Items(i)->DevType, dtNAS);

  THostList named;
  for (const auto& [ip, name] :
       std::vector<std::pair<std::string, std::string>>{{"192.168.1.5", "-"},
                                                        {"192.168.1.6", ""},
                                                        {"192.168.1.7", "pc.home"},
                                                        {"192.168.1.8", ""}})
    named.AddHost(Host(ip, name));
  // A search result names a host only when its name is "-" or empty; "pc.home" stays, and an empty
  // result leaves the empty name as it was.
  named.NameSearchedDevices({{"192.168.1.5", "R-5300"},
                             {"192.168.1.6", "VRX718S EE"},
                             {"192.168.1.7", "R-720W"},
                             {"192.168.1.8", ""}});
  EXPECT_EQ(named.Items(0)->Name, "R-5300");
  EXPECT_EQ(named.Items(1)->Name, "VRX718S EE");
  EXPECT_EQ(named.Items(2)->Name, "pc.home");
  EXPECT_EQ(named.Items(3)->Name, "");
}

// The names of all services, built-in ones included, in list order.
std::vector<std::string> Names(const TServicesList& services) {
  std::vector<std::string> names;
  for (int i = 0; i < services.GetCount(); ++i) names.push_back(services.Items(i)->Name);
  return names;
}

TEST(HostScanStages, TheStorageServicesAreOfferedWhileAStorageDeviceIsListed) {
  THostList hosts;
  hosts.AddHost(Host("192.168.1.30"));
  TServicesList services;
  const auto builtIn = Names(services);
  hosts.Items(0)->DevType = dtNAS;
  // Called twice to show the two storage services are added only once.
  hosts.FitStorageServices(services);
  hosts.FitStorageServices(services);
  auto expected = builtIn;
  // The storage services go to the front, ahead of the built-in ones.
  expected.insert(expected.begin(), {"BitTorrentTCP-KDX", "BitTorrentUDP-KDX"});
  EXPECT_EQ(Names(services), expected);
  EXPECT_EQ(services.Items(0)->Protocol, TService::Tcp);
  EXPECT_EQ(services.Items(0)->FirstPort, 9090);
  EXPECT_EQ(services.Items(1)->Protocol, TService::Udp);
  EXPECT_EQ(services.Items(1)->FirstPort, 9089);

  hosts.Items(0)->DevType = dtOther;
  // With no dtNAS host left, both storage services are removed and only the built-in list remains.
  hosts.FitStorageServices(services);
  EXPECT_EQ(Names(services), builtIn);
}

TEST(SameSegmentAsDevice, TheFirstThreeOctetsUnderTheMask) {
  struct Case {
    const char *address, *mask, *device;
    bool same;
  };
  for (const Case& c : {Case{"192.168.1.2", "255.255.255.0", "192.168.1.1", true},
                        Case{"192.168.2.2", "255.255.255.0", "192.168.1.1", false},
                        Case{"192.168.2.2", "255.255.0.0", "192.168.1.1", true},
                        Case{"10.0.0.2", "255.0.0.0", "192.168.1.1", false},
                        Case{"192.168.1.2", "255.255.255.0", "192.168.1", false},
                        Case{"192.168.1.2", "", "192.168.1.1", false},
                        Case{"fe80::1", "255.255.255.0", "192.168.1.1", false}})
    EXPECT_EQ(SameSegmentAsDevice(c.address, c.mask, c.device), c.same)
        << c.address << " " << c.mask << " " << c.device;
}

}  // namespace
