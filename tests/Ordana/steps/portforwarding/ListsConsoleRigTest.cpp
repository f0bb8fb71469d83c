// The port-forwarding lists over the wizard's session over Kestrum against the simulated sample
// routers: the R-5300 (kind 0) and the R-720W (kind 1), each with its listings as a case's
// commands after the model's console.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "Platform/win/IniFile.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

// Reads in binary, so the settings file's "\r\n" line ends come back unchanged and the
// byte-for-byte check on the [Main] section below compares like with like.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The model's console with the case's commands in place of the model's own answers to them.
std::string WithCases(const std::string& console, const std::string& cases) {
  // Collects the case's section heads, each a whole line starting with "[command ". A model
  // section is replaced only when its head line is exactly the same text, spaces included.
  std::vector<std::string> heads;
  std::istringstream caseLines(cases);
  for (std::string line; std::getline(caseLines, line);)
    if (line.rfind("[command ", 0) == 0) heads.push_back(line);
  std::string kept;
  bool dropping = false;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    // Every line starting with '[' opens a section and decides for it and all lines up to the next
    // such line; lines before the first head are always kept. For example, the model's "[command
    // config *]" is dropped and the case's own "[command config *]" follows at the end.
    if (!line.empty() && line.front() == '[')
      dropping = std::find(heads.begin(), heads.end(), line) != heads.end();
    if (!dropping) kept += line + "\n";
  }
  // The case's sections come after everything kept, with a blank line between, so each case
  // command has one answer: the case's.
  return kept + "\n" + cases;
}

// The device's profile is the model's sample profile from the build's profile folder, with the
// case's sections swapped in before parsing.
struct ListsRig : OwnModelRig {
  ListsRig(const std::string& model, const std::string& cases)
      : OwnModelRig(SampleModel{model},
                    devsim::DeviceProfile::Parse(
                        WithCases(ReadText(std::string(build_paths::kDevsimModelProfileDir) + "/" +
                                           model + ".profile"),
                                  cases)),
                    {.kestrum = true, .programLog = true}) {}
  // Runs body over the lists' console of an open session, left with "exit".
  template <class Body>
  void WithConsole(const Body& body) {
    KestrumConsole console =
        ConsoleSessions(rig.Devices(), rig.Waits()).OpenKestrum(device, {.exitCommand = "exit"});
    // On a failed open the assertion returns from WithConsole, so the body never runs and the
    // test's later count checks report the failure with the log.
    ASSERT_TRUE(console) << console.Result();
    // Every line the lists' console hands to the sink is appended to log, which the assertions
    // print when they fail.
    body(ListConsoleOver(console, {}, [this](const std::string& text) { log += text + "\n"; }));
  }
  std::string log;
};

// The lease table has eight rows, and six of them are all zeros; the test expects two hosts, so
// such rows make none. The wildcard sections answer "OK" to any config, save and NAT write the
// service write sends.
const char* const kR5300Cases = R"(
[command ip dhcp enif0 static disp]
reply = Static DHCP table of enif0
reply = No. mac               ip
reply = "  1     00:1a:2b:3c:4d:20 192.168.1.20"
reply = "  2     00:00:00:00:00:00 0.0.0.0"
reply = "  3     00:00:00:00:00:00 0.0.0.0"
reply = "  4     00:00:00:00:00:00 0.0.0.0"
reply = "  5     00:00:00:00:00:00 0.0.0.0"
reply = "  6     00:00:00:00:00:00 0.0.0.0"
reply = "  7     00:00:00:00:00:00 0.0.0.0"
reply = "  8     00:1a:2b:3c:4d:28 192.168.1.28"

[command config display custom-service]
prompt-mode = none
reply = Custom Service Name: web
reply = Custom Service Type: TCP/UDP
reply = Custom Service Start Port: 8080
reply = Custom Service End Port: 8081
reply = 9 entries Available

[command config *]
reply = OK
[command conf save *]
reply = OK
[command ip nat server *]
reply = OK
)";

TEST(ListsOverTheConsole, TheSampleAdslRouterListsItsLeasesAndServicesAndTakesTheServiceWrite) {
  ListsRig device("R-5300", kR5300Cases);
  THostList hosts;
  TServicesList services;
  TRulesList rules;
  device.WithConsole([&](const ListConsole& console) {
    hosts.ReadDhcpTable(0, console);
    services.ReadServices(0, console, {});
    auto rule = std::make_shared<TRule>();
    rule->Service = services.FindByName("web");
    ASSERT_TRUE(rule->Service) << device.log;
    rules.Add(rule);
    services.WriteServices(0, console, rules);
  });
  // The MAC keeps the lower case the listing gave, and "TCP/UDP" is read as TcpUdp.
  ASSERT_EQ(hosts.GetCount(), 2) << device.log;
  EXPECT_EQ(hosts.Items(0)->Mac, "00:1a:2b:3c:4d:20");
  EXPECT_EQ(hosts.Items(1)->Ip, "192.168.1.28");
  EXPECT_EQ(services.FindByName("web")->Protocol, TService::TcpUdp);

  // The service write first loads and clears NAT server set 1 and deletes firewall set 2. It then
  // empties custom-service slots 1 to 10, each with a delete and a save, so 20 lines. Last, it
  // writes "web", the only custom service a rule uses, into slot 1.
  std::vector<std::string> expected = {
      "ip dhcp enif0 static disp", "config display custom-service", "ip nat server load 1",
      "ip nat server clear 1",     "config delete firewall set 2",  "config save firewall"};
  for (int n = 1; n <= 10; ++n) {
    expected.push_back("config delete custom-service " + std::to_string(n));
    expected.push_back("config save custom-service " + std::to_string(n));
  }
  for (const char* line :
       {"config edit custom-service 1 name web", "config edit custom-service 1 range 8080 8081",
        "config edit custom-service 1 ip-protocol tcp/udp", "conf save custom-service 1", "exit"})
    expected.push_back(line);
  std::vector<std::string> lines = device.LinesUpTo("exit");
  // Menu keys of the console's login come first; the session's keep-alive is not the lists'.
  lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), expected.front()));
  std::erase(lines, std::string("blank command"));
  EXPECT_EQ(lines, expected);
}

// Row 1's range 8080-8081 matches NAME1=web in the settings file, so it is read as "web". Row 2's
// 7000 has no name there, and the test expects it as "1".
const char* const kR720WCases = R"(
[command ip dhcp slease disp]
reply = Static leases
reply = ====================================
reply = Index   MAC Address       IP Address
reply = "1       00:1A:2B:3C:4D:02 192.168.1.2"
reply = ====================================

[command ip nat server disp]
reply = NAT server table
reply = Idx     Server IP       Proto   Port Range
reply = "1       192.168.1.2     TCP+UDP 8080-8081"
reply = "2       192.168.1.20    TCP     7000"
reply = ====================================
)";

TEST(ListsOverTheConsole, TheEthernetRouterKeepsTheNamesOfItsPortsInTheSettingsFile) {
  ListsRig device("R-720W", kR720WCases);
  const std::filesystem::path settings = device.rig.ProgramDir().toStdString() + "SETUP.INI";
  const std::string other = "[Main]\r\n; kept as it is\r\nLang =  ru\r\n\r\n";
  // Written in CRLF with a comment line and a spaced value in [Main], so rewriting [NAT_RULES]
  // must leave the other section's exact bytes alone.
  std::ofstream(settings, std::ios::binary)
      << other << "[NAT_RULES]\r\nNAME1=web\r\nPMIN1=8080\r\nPMAX1=8081\r\nCOUNT=1\r\n";
  THostList hosts;
  TServicesList services;
  device.WithConsole([&](const ListConsole& console) {
    // Kind 1 uses the R-720W's listings, and only its service reading takes the settings file that
    // names the NAT rows.
    hosts.ReadDhcpTable(1, console);
    services.ReadServices(1, console, settings);
  });
  ASSERT_EQ(hosts.GetCount(), 1) << device.log;
  EXPECT_EQ(hosts.Items(0)->Ip, "192.168.1.2");
  ASSERT_TRUE(services.FindByName("web")) << device.log;
  EXPECT_EQ(services.FindByName("web")->FirstPort, 8080);
  ASSERT_TRUE(services.FindByName("1"));
  EXPECT_EQ(services.FindByName("1")->FirstPort, 7000);

  // Both rows are saved, so COUNT becomes 2: the file's "web" as entry 1, and the unnamed row
  // under its name "1" with PMIN2 7000.
  services.SaveNatRules(1, settings);
  const std::string text = ReadText(settings);
  EXPECT_EQ(text.substr(0, other.size()), other);
  const platform::win::IniFile ini(settings);
  EXPECT_EQ(ini.ReadString("NAT_RULES", "COUNT", ""), "2");
  EXPECT_EQ(ini.ReadString("NAT_RULES", "NAME1", ""), "web");
  EXPECT_EQ(ini.ReadString("NAT_RULES", "NAME2", ""), "1");
  EXPECT_EQ(ini.ReadString("NAT_RULES", "PMIN2", ""), "7000");
}

}  // namespace
