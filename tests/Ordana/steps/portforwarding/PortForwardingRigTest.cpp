// The port-forwarding preparation and set-up through the factory against the sample models'
// simulated consoles over the real Kestrum.so, one model per device kind: the rules read from the
// sample listings, and the lines of the set-up's own session writing two rules.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/engine/PageTemplate.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kDesktopMac = "00:1a:2b:3c:4d:20";
constexpr const char* kPcMac = "02:00:00:00:00:02";

// The sample model's console, the given line answered by the action instead (a hang-up, a
// restart).
devsim::DeviceProfile WithActionAt(const std::string& model, const std::string& line,
                                   devsim::CommandAction action = devsim::CommandAction::Drop) {
  devsim::DeviceProfile profile = ModelProfile(model);
  devsim::CommandRule rule;
  rule.command = line;
  rule.action = action;
  profile.commands.insert(profile.commands.begin(), rule);
  return profile;
}

struct ForwardingRig : OwnModelRig {
  explicit ForwardingRig(const std::string& model) : ForwardingRig(model, ModelProfile(model)) {}
  ForwardingRig(const std::string& model, devsim::DeviceProfile profile)
      : OwnModelRig(SampleModel{model}, std::move(profile), {.kestrum = true, .programLog = true}) {
    rig.Services().familyStores.Keep(PortForwardingStores::kFamily,
                                     CreatePortForwardingStores(rig.Services()));
  }
  PortForwardingStores& Stores() { return rig.Services().familyStores.Of<PortForwardingStores>(); }
  // The home network as the scan finds it: a desktop, this PC, and the device itself.
  void AddHomeNetwork() {
    AddHost("192.168.1.20", kDesktopMac, "desktop.home", false);
    AddHost("192.168.1.2", kPcMac, "", true);
    AddHost(device.IP, "02:00:00:00:00:01", "-", false);
  }
  void AddHost(const std::string& ip, const std::string& mac, const std::string& name,
               bool thisPc) {
    auto host = std::make_shared<THost>();
    host->Ip = ip;
    host->Mac = mac;
    host->Name = name;
    host->IsThisPc = thisPc;
    Stores().HostList.AddHost(host);
  }
  // The two rules the user made: FTP to the desktop and a custom "web" to this PC.
  void TwoRules() {
    PortForwardingStores& s = Stores();
    s.RulesList.Clear();
    // The device's own "web" when the preparation read it, else a new one.
    auto web = s.ServicesList.FindByName("web");
    if (!web) {
      web = std::make_shared<TService>(
          TService{"web", TService::TcpUdp, 8080, 8081, TService::Custom});
      s.ServicesList.Add(web);
    }
    AddRule(s.ServicesList.FindByName("FTP"), "192.168.1.20");
    AddRule(web, "192.168.1.2");
  }
  void AddRule(std::shared_ptr<TService> service, const std::string& ip) {
    auto rule = std::make_shared<TRule>();
    rule->Service = std::move(service);
    rule->Host = Stores().HostList.FindByIp(ip);
    rule->FirewallMark = rule->NatMark = true;
    Stores().RulesList.Add(rule);
  }
  // The rules as "ports (name) -> address".
  std::vector<std::string> Rules() {
    std::vector<std::string> texts;
    const TRulesList& rules = Stores().RulesList;
    for (int i = 0; i < rules.GetCount(); ++i) {
      const TRule& rule = *rules.Items(i);
      texts.push_back(std::to_string(rule.Service->FirstPort) + "-" +
                      std::to_string(rule.Service->LastPort) + " (" + rule.Service->Name + ") -> " +
                      rule.Host->Ip);
    }
    return texts;
  }
  // The set-up of the two rules over the home network.
  StepRun SetUpTwoRules() {
    AddHomeNetwork();
    TwoRules();
    return Run("pfa_setup", {"DeviceNotResponse", "OK"});
  }
  // The lines of the last session, once its exit command came in: no credentials, and past the
  // menus of a menu console ("24", then "8").
  std::vector<std::string> LastSession(const std::string& exit) {
    console->Journal().WaitFor(exit + "\r", std::chrono::seconds(5));
    std::vector<std::string> lines;
    for (const std::string& line : ConsoleLines(*console, console->SessionCount()))
      if (line != device.Login && line != device.Password && !line.empty()) lines.push_back(line);
    if (lines.size() >= 2 && lines[0] == "24" && lines[1] == "8")
      lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }
};

struct KindCase {
  const char* model;
  uint8_t kind;
  bool firewallOff;                  // the model record without FIRWALL (kind 2)
  std::vector<std::string> listed;   // the lease table and service listing, first in its session
  std::vector<std::string> read;     // the rules the preparation reads
  std::vector<std::string> written;  // the set-up's session
  std::string natRules;              // the settings file's names after the set-up (kinds 1, 3)
};

// The lines of the device's session that are not credentials, menu keys or empty.
std::vector<std::string> SessionLines(const ForwardingRig& device, unsigned session) {
  std::vector<std::string> lines;
  for (const std::string& line : ConsoleLines(*device.console, session))
    if (line != device.device.Login && line != device.device.Password && !line.empty() &&
        line != "24" && line != "8")
      lines.push_back(line);
  return lines;
}

// The settings file's section as "KEY=value" lines in its order.
std::string SectionText(const std::string& file, const std::string& section) {
  QFile ini(QString::fromStdString(file));
  if (!ini.open(QIODevice::ReadOnly)) return {};
  std::string text, line;
  bool inside = false;
  for (const QByteArray& raw : ini.readAll().split('\n')) {
    line = raw.trimmed().toStdString();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) text += line + "\n";
  }
  return text;
}

std::vector<std::string> NatEntries(bool firewall, bool forward) {
  auto entry = [](const std::string& i, const std::string& ports, const std::string& name,
                  const std::string& ip, const std::string& protocol) {
    const std::string e = "ip nat server edit " + i;
    return std::vector<std::string>{"ip nat server load 1",      e + " active yes",
                                    e + " svrport " + ports,     e + " intport " + ports,
                                    e + " rulename " + name,     e + " forwardip " + ip,
                                    e + " protocol " + protocol, "ip nat server save"};
  };
  auto rule = [&](const std::string& r, std::vector<std::string> destination) {
    const std::string f = "config edit firewall set 2 rule " + r;
    std::vector<std::string> lines{"config insert firewall set 2 rule " + r, f + " active yes"};
    if (forward) {
      lines.push_back(f + " permit forward");
    } else {
      lines.push_back(f + " name r" + r);
      lines.push_back(f + " action permit");
    }
    for (const std::string& d : destination) lines.push_back(f + d);
    return lines;
  };
  std::vector<std::string> lines{"ip nat server load 1", "ip nat server clear 1",
                                 "ip nat server save", "config delete fire set 2",
                                 "config save fire"};
  auto append = [&lines](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  append(entry("2", "20 21", "FTP", "192.168.1.20", "TCP"));
  if (firewall) append(rule("1", {" tcp destport-single 21"}));
  append(entry("3", "8080 8081", "web", "192.168.1.2", "ALL"));
  if (firewall && forward)
    append(rule("2", {" tcp destport-range 8080 8081", " udp destport-range 8080 8081"}));
  else if (firewall)
    append(rule("2", {" destport-custom web"}));
  if (firewall) lines.push_back("config save firewall");
  return lines;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kEnif0Leases = {
    "ip dhcp enif0 static delete all",
    "ip dhcp enif0 static update 1 00:1a:2b:3c:4d:20 192.168.1.20",
    "ip dhcp enif0 static update 2 02:00:00:00:00:02 192.168.1.2"};

// The application list: its active rule deleted, the two written, their leases.
const std::vector<std::string> kAppListWrite =
    Joined({"ip nat applist disp ruletable", "ip nat applist delrule 1",
            "ip nat applist modrule 1 FTP 20-21 192.168.1.20 1",
            "ip nat applist modrule 2 web 8080-8081 192.168.1.2 1"},
           kEnif0Leases);

class EveryKind : public ::testing::TestWithParam<KindCase> {};

// Each kind reads the sample listing's rules (the FTP rule of the firewall with its host from
// the NAT server set; the inactive, default and reserved entries make none) after the home
// network scan, the lease table and the services the device knows, and writes two rules (kind
// 0 its custom services first), their leases and its apply in its own dialect, then the names
// of the custom services (kinds 1 and 3). The device's own address is never a host.
TEST_P(EveryKind, ReadsTheSampleRulesAndWritesTwo) {
  const KindCase& c = GetParam();
  ForwardingRig device(c.model);
  if (c.firewallOff) device.device.Device.FIRWALL = false;
  ASSERT_EQ(portforwarding::PortForwardingKind(device.device), c.kind);
  // The NAT server table's ports are named in the settings file (the other section stays).
  const std::string settings = device.State().ProgramFile(device.State().IniFileName);
  if (c.kind == 1) {
    QFile ini(QString::fromStdString(settings));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[Main]\r\nLang=ru\r\n[NAT_RULES]\r\nNAME1=web\r\nPMIN1=8080\r\nPMAX1=8081\r\n"
        "COUNT=1\r\n");
  }

  // The search server is not registered here: the scan's network stage fails, is logged, and
  // the preparation goes on with the device's listings. The host list starts empty, so no name
  // is looked up outside a lab.
  const auto started = std::chrono::steady_clock::now();
  const StepRun prepared = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
  EXPECT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Rules(), c.read);
  EXPECT_EQ(device.Stores().HostList.FindByIp(device.device.IP), nullptr);
  const std::string log = device.LogText();
  std::size_t at = log.find("Searching servers in local network...");
  for (const char* stage :
       {"SetAllIP(Subnet)", "No network scan", "SetAllHostNames;", "SetNASHostNames;",
        "SetOvDevHostNames;", "HostList.GetHostByDevType(dtNAS, h)", "Try connect..."}) {
    at = log.find(stage, at);
    ASSERT_NE(at, std::string::npos) << stage << "\n" << log;
  }
  std::vector<std::string> listed = SessionLines(device, device.console->SessionCount());
  listed.resize(std::min(listed.size(), c.listed.size()));
  EXPECT_EQ(listed, c.listed);
  // The lease table's host the rules point at.
  ASSERT_NE(device.Stores().HostList.FindByIp("192.168.1.20"), nullptr);
  EXPECT_EQ(device.Stores().HostList.FindByIp("192.168.1.20")->Mac, kDesktopMac);

  device.AddHomeNetwork();
  device.TwoRules();
  const auto written = std::chrono::steady_clock::now();
  const StepRun run = device.Run("pfa_setup", {"DeviceNotResponse", "OK"});
  const auto done = std::chrono::steady_clock::now();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
  // The model's exit command ends the session.
  const std::string model = c.model;
  const std::string exit = model == "R-720W"        ? "EXIT"
                           : model == "R-5301VL-Q1" ? "sys quit"
                                                    : "exit";
  EXPECT_EQ(device.LastSession(exit), Joined(c.written, {exit}));
  EXPECT_NE(device.State().PfaDiagTable.find("8080-8081 (web)"), std::string::npos);
  // The result page names the restart the write ends with, and only that: the device's or its
  // WAN connection's.
  const std::string& summary = device.State().PfaDiagTable;
  const bool restarts = c.written.back() == "sys reboot";
  EXPECT_EQ(summary.find("устройство перезагружено") != std::string::npos, restarts) << summary;
  const bool wanRestarts = c.written.back() == "reload wan";
  EXPECT_EQ(summary.find("подключение к Интернету перезапущено") != std::string::npos, wanRestarts)
      << summary;
  // And the computers the write bound to their addresses, as their lease lines name them.
  EXPECT_NE(summary.find("статическая аренда DHCP"), std::string::npos) << summary;
  for (const char* bound : {"<TD>00:1a:2b:3c:4d:20</TD><TD>192.168.1.20</TD>",
                            "<TD>02:00:00:00:00:02</TD><TD>192.168.1.2</TD>"})
    EXPECT_NE(summary.find(bound), std::string::npos) << bound << "\n" << summary;
  EXPECT_EQ(device.LogText().find(device.device.Password), std::string::npos);
  EXPECT_EQ(SectionText(settings, "NAT_RULES"), c.natRules);
  if (c.kind == 1) {
    EXPECT_EQ(SectionText(settings, "Main"), "Lang=ru\n");
  }
  // The usage report counts the rules; the SALVANTO line posts none on success.
  QFile stat(device.rig.ProgramDir() + "stat.xml");
  if (c.kind == 5) {
    EXPECT_FALSE(stat.exists());
  } else {
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    EXPECT_NE(stat.readAll().toStdString().find("<StatusPFWD>2</StatusPFWD>"), std::string::npos);
  }
  std::cout << c.model << " (kind " << int(c.kind) << "): preparation "
            << std::chrono::duration_cast<std::chrono::milliseconds>(written - started).count()
            << " ms, two-rule set-up "
            << std::chrono::duration_cast<std::chrono::milliseconds>(done - written).count()
            << " ms\n";
}

// The custom services of the ADSL router's write: its forwarding cleared, then the one service
// a rule uses that the device does not know by its ports.
std::vector<std::string> CustomServiceWrite() {
  std::vector<std::string> lines = {"ip nat server load 1", "ip nat server clear 1",
                                    "config delete firewall set 2", "config save firewall"};
  for (int n = 1; n <= 10; ++n) {
    lines.push_back("config delete custom-service " + std::to_string(n));
    lines.push_back("config save custom-service " + std::to_string(n));
  }
  for (const char* line :
       {"config edit custom-service 1 name web", "config edit custom-service 1 range 8080 8081",
        "config edit custom-service 1 ip-protocol tcp/udp", "conf save custom-service 1"})
    lines.push_back(line);
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Sample, EveryKind,
    ::testing::Values(
        KindCase{"R-5300",
                 0,
                 false,
                 {"ip dhcp enif0 static disp", "config display custom-service"},
                 {"20-21 (FTP) -> 192.168.1.20"},
                 Joined(Joined(Joined(CustomServiceWrite(), NatEntries(true, false)), kEnif0Leases),
                        {"sys reboot"})},
        KindCase{"R-720W",
                 1,
                 false,
                 {"ip dhcp slease disp", "ip nat server disp"},
                 {"8080-8081 (web) -> 192.168.1.2"},
                 {"ip nat server clearall", "ip nat server add 192.168.1.20 0 2 20 21",
                  "ip nat server add 192.168.1.2 0 1 8080 8081", "ip dhcp slease clearall",
                  "ip dhcp slease add 001a2b3c4d20 192.168.1.20",
                  "ip dhcp slease add 020000000002 192.168.1.2", "reload wan"},
                 "NAME1=web\nPMIN1=8080\nPMAX1=8081\nCOUNT=1\n"},
        KindCase{"R-5300",
                 2,
                 true,
                 {"ip dhcp enif0 static disp", "ip nat server lo 1"},
                 {"20-21 (FTP) -> 192.168.1.20"},
                 Joined(Joined(NatEntries(false, false), kEnif0Leases), {"sys reboot"})},
        KindCase{"R-5301VL-Q1",
                 3,
                 false,
                 {"ip dhcp enif0 static disp", "ip nat server disp", "config disp fire set 2"},
                 {"3389-3389 (RemoteDesktop) -> 192.168.1.20"},
                 Joined(NatEntries(true, true), kEnif0Leases),
                 "NAME1=camera\nPMIN1=8000\nPMAX1=8001\nNAME2=web\nPMIN2=8080\nPMAX2=8081\n"
                 "COUNT=2\n"},
        KindCase{"VRX718S EE",
                 4,
                 false,
                 {"ip dhcp enif0 static disp", "ip nat applist disp ruletable"},
                 {"8000-8001 (webcam) -> 192.168.1.20"},
                 kAppListWrite},
        KindCase{"VRX960N EE",
                 4,
                 false,
                 {"ip dhcp enif0 static disp", "ip nat applist disp ruletable"},
                 {"8000-8001 (webcam) -> 192.168.1.20"},
                 kAppListWrite},
        KindCase{"SALVANTO",
                 5,
                 false,
                 {"dhcp static status", "nat status"},
                 {"8080-8081 (1) -> 192.168.1.2"},
                 {"sys delayed", "nat clear all", "nat add 192.168.1.20 0 2 20 21",
                  "nat add 192.168.1.2 0 1 8080 8081", "dhcp static clear all",
                  "dhcp static add 001a2b3c4d20 192.168.1.20",
                  "dhcp static add 020000000002 192.168.1.2", "sys apply"}}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
      std::string name = std::string(info.param.model) + "_kind" + std::to_string(info.param.kind);
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A session the device drops in the middle of the rules: the lines after it are not sent into a
// dead session one time-out each, and the set-up names the device as not answering, so the
// summary never shows rules the device did not take.
TEST(PortForwardingSetup, ASessionDroppedMidWriteIsNoSuccess) {
  ForwardingRig device("R-720W",
                       WithActionAt("R-720W", "ip nat server add 192.168.1.2 0 1 8080 8081"));
  const StepRun run = device.SetUpTwoRules();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(device.State().PfaDiagTable, "");
  const std::vector<std::string> lines = ConsoleLines(*device.console, 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "reload wan"), 0);
  EXPECT_NE(device.LogText().find("nothing more is sent"), std::string::npos);
}

// The console with a text of the reply to a command replaced.
devsim::DeviceProfile WithReplyText(devsim::DeviceProfile profile, const std::string& command,
                                    const std::string& from, const std::string& to) {
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command) {
      const std::size_t at = rule.reply.find(from);
      if (at == std::string::npos) break;
      rule.reply.replace(at, from.size(), to);
      return profile;
    }
  throw std::runtime_error("the console does not answer " + command + " with " + from);
}

// The sample model's console with a text of the reply to a command replaced.
devsim::DeviceProfile WithReplyText(const std::string& model, const std::string& command,
                                    const std::string& from, const std::string& to) {
  return WithReplyText(ModelProfile(model), command, from, to);
}

// A rule read from the device under a name the editor's rule refuses is written back, never left
// out after the device's list was cleared: where the dialect's lines carry no name as it is, and
// elsewhere under a name they can carry, logged and shown in the summary.
TEST(PortForwardingSetup, ARuleReadUnderANameTheLineCannotCarryIsKept) {
  const std::string kind1Settings =
      "[NAT_RULES]\r\nNAME1=My Camera\r\nPMIN1=8080\r\nPMAX1=8081\r\nCOUNT=1\r\n";
  const struct {
    const char* model;
    std::string deviceName;  // in the application list (kind 4)
    std::string settings;    // the settings file before (kind 1)
    std::string read;
    std::string line;  // the rule's line in the set-up's session
    std::string shown;
  } cases[] = {
      {"VRX718S EE", "Web Server", "", "8000-8001 (Web Server) -> 192.168.1.20",
       "ip nat applist modrule 1 Web_Server 8000-8001 192.168.1.20 1", "8000-8001 (Web_Server)"},
      {"VRX718S EE", "Камера", "", "8000-8001 (Камера) -> 192.168.1.20",
       "ip nat applist modrule 1 app8000 8000-8001 192.168.1.20 1", "8000-8001 (app8000)"},
      {"VRX718S EE", std::string(40, 'w'), "",
       "8000-8001 (" + std::string(40, 'w') + ") -> 192.168.1.20",
       "ip nat applist modrule 1 " + std::string(32, 'w') + " 8000-8001 192.168.1.20 1",
       "8000-8001 (" + std::string(32, 'w') + ")"},
      {"R-720W", "", kind1Settings, "8080-8081 (My Camera) -> 192.168.1.2",
       "ip nat server add 192.168.1.2 0 1 8080 8081", "8080-8081 (My Camera)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    ForwardingRig device(c.model, c.deviceName.empty()
                                      ? ModelProfile(c.model)
                                      : WithReplyText(c.model, "ip nat applist disp ruletable",
                                                      "webcam", c.deviceName));
    if (!c.settings.empty()) {
      QFile ini(QString::fromStdString(device.State().ProgramFile(device.State().IniFileName)));
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(c.settings.c_str());
    }
    ASSERT_EQ(device.Run("pfa_prepare", {"DeviceNotResponse", "Next"}).outcome,
              std::optional<std::string>("Next"));
    ASSERT_EQ(device.Rules(), std::vector<std::string>{c.read});
    device.AddHomeNetwork();
    const StepRun run = device.Run("pfa_setup", {"DeviceNotResponse", "OK", "NotAllWritten"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
    const std::string exit = std::string(c.model) == "R-720W" ? "EXIT" : "exit";
    const std::vector<std::string> lines = device.LastSession(exit);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    EXPECT_NE(device.State().PfaDiagTable.find(c.shown), std::string::npos)
        << device.State().PfaDiagTable;
  }
}

// A rule the dialect cannot write (here a protocol the NAT table has no number for) is left out
// but named: the set-up is no plain success, and the summary lists it apart from what the device
// took, as the wizard's own leaving out: the device took every line it was sent, so nothing is
// named as a rule it did not take.
TEST(PortForwardingSetup, ARuleLeftOutIsNoPlainSuccess) {
  ForwardingRig device("R-720W");
  device.AddHomeNetwork();
  device.TwoRules();
  device.AddRule(std::make_shared<TService>(
                     TService{"gre", TService::OtherProtocol, 47, 47, TService::Custom}),
                 "192.168.1.20");
  const StepRun run = device.Run("pfa_setup", {"DeviceNotResponse", "OK", "NotAllWritten"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("NotAllWritten"));
  const std::string& summary = device.State().PfaDiagTable;
  const std::size_t apart = summary.find("мастер не записал");
  ASSERT_NE(apart, std::string::npos) << summary;
  EXPECT_LT(summary.find("8080-8081 (web)"), apart);
  EXPECT_GT(summary.find("47 (gre)"), apart);
  EXPECT_EQ(summary.find("не приняло"), std::string::npos)
      << "the wizard's own refusal is not the device's: " << summary;

  // Where the scenario has no such outcome the set-up's own one follows.
  ForwardingRig own("R-720W");
  own.AddHomeNetwork();
  own.TwoRules();
  own.AddRule(std::make_shared<TService>(
                  TService{"gre", TService::OtherProtocol, 47, 47, TService::Custom}),
              "192.168.1.20");
  EXPECT_EQ(own.Run("pfa_setup", {"DeviceNotResponse", "OK"}).outcome,
            std::optional<std::string>("OK"));
}

// A router that really restarts on "sys reboot" (it answers without a prompt and hangs up) ends
// the set-up as a success: the restart is the apply.
TEST(PortForwardingSetup, ARouterRestartingOnTheApplyIsASuccess) {
  ForwardingRig device("R-5300",
                       WithActionAt("R-5300", "sys reboot", devsim::CommandAction::Reboot));
  EXPECT_EQ(device.SetUpTwoRules().outcome, std::optional<std::string>("OK"));
  EXPECT_NE(device.State().PfaDiagTable.find("20-21 (FTP)"), std::string::npos);
  EXPECT_NE(device.State().PfaDiagTable.find(
                "<p>Чтобы правила начали действовать, устройство перезагружено: пока оно "
                "загружается, Интернет и домашняя сеть недоступны.</p>"),
            std::string::npos)
      << device.State().PfaDiagTable;
}

// The router's pager stops the NAT server set after entry 6, and only a line end alone brings the
// rest. An active entry on the second page becomes a rule as one on the first does; the set-up,
// which clears the set, writes both back.
TEST(PortForwardingPrepare, TheNatSetsSecondPageIsReadAndWrittenBack) {
  devsim::DeviceProfile profile = ModelProfile("R-5300");
  const auto page = std::find_if(
      profile.commands.begin(), profile.commands.end(),
      [](const devsim::CommandRule& rule) { return rule.command.empty() && !rule.prefix; });
  ASSERT_NE(page, profile.commands.end()) << "the sample R-5300 pages its NAT server set";
  page->reply =
      "  7 Camera               8000-8001           192.168.1.21\r\n"
      "    Yes    TCP\r\n"
      "  8                      0-0                 0.0.0.0\r\n"
      "    No     ALL";
  ForwardingRig device("R-5300", profile);
  device.device.Device.FIRWALL = false;
  ASSERT_EQ(portforwarding::PortForwardingKind(device.device), 2);

  const StepRun prepared = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
  EXPECT_EQ(prepared.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Rules(), (std::vector<std::string>{"20-21 (FTP) -> 192.168.1.20",
                                                      "8000-8001 (Camera) -> 192.168.1.21"}));
  // The device heard the listing, then a line with nothing on it.
  const std::vector<std::string> read =
      ConsoleLines(*device.console, device.console->SessionCount());
  const auto listing = std::find(read.begin(), read.end(), "ip nat server disp 1");
  ASSERT_NE(listing, read.end());
  ASSERT_NE(listing + 1, read.end());
  EXPECT_EQ(*(listing + 1), "");

  const StepRun run = device.Run("pfa_setup", {"DeviceNotResponse", "OK"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
  const std::vector<std::string> written = device.LastSession("exit");
  const auto cleared = std::find(written.begin(), written.end(), "ip nat server clear 1");
  ASSERT_NE(cleared, written.end());
  for (const char* line :
       {"ip nat server edit 2 forwardip 192.168.1.20", "ip nat server edit 3 svrport 8000 8001",
        "ip nat server edit 3 forwardip 192.168.1.21"})
    EXPECT_NE(std::find(cleared, written.end(), line), written.end()) << line;
}

// A listing that never shows the text its reading waits for (every custom service in use prints
// no "Available"; a NAT server set of three entries has no " 6 ") is read as it came: the
// preparation goes on with what it lists instead of naming the device as not answering.
TEST(PortForwardingPrepare, AListingWithoutTheTextWaitedForIsReadAsItCame) {
  struct Case {
    const char* name;
    bool firewallOff;
    const char* line;
    std::string reply;
    std::vector<std::string> rules;
    const char* service;  // a custom service the listing gave
  };
  std::string tenInUse;
  for (int n = 1; n <= 10; ++n)
    tenInUse +=
        "Custom Service Name: s" + std::to_string(n) +
        "\r\nCustom Service Type: TCP\r\nCustom Service Start Port: " + std::to_string(9000 + n) +
        "\r\nCustom Service End Port: " + std::to_string(9000 + n) + (n < 10 ? "\r\n" : "");
  const Case cases[] = {
      {"ten custom services in use",
       false,
       "config display custom-service",
       tenInUse,
       {"20-21 (FTP) -> 192.168.1.20"},
       "s10"},
      {"a NAT server set of three entries",
       true,
       "ip nat server disp 1",
       "Server Set: 1 Name: default\r\nNo. Rule Name            Start Port-End Port Server IP\r\n"
       "    Active Protocol\r\n--- -------------------- ------------------- ---------------\r\n"
       "  1 Default              default             0.0.0.0\r\n    Yes    ALL\r\n"
       "  2 FTP                  20-21               192.168.1.20\r\n    Yes    TCP\r\n"
       "  3 Camera               8000-8001           192.168.1.21\r\n    Yes    TCP",
       {"20-21 (FTP) -> 192.168.1.20", "8000-8001 (Camera) -> 192.168.1.21"},
       "Camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    devsim::DeviceProfile profile = ModelProfile("R-5300");
    const auto listing =
        std::find_if(profile.commands.begin(), profile.commands.end(),
                     [&](const devsim::CommandRule& rule) { return rule.command == c.line; });
    ASSERT_NE(listing, profile.commands.end());
    listing->reply = c.reply;
    listing->promptMode.reset();
    listing->sets.clear();
    ForwardingRig device("R-5300", profile);
    if (c.firewallOff) device.device.Device.FIRWALL = false;
    const StepRun prepared = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
    EXPECT_EQ(prepared.outcome, std::optional<std::string>("Next")) << device.LogText();
    EXPECT_EQ(device.Rules(), c.rules);
    EXPECT_NE(device.Stores().ServicesList.FindByName(c.service), nullptr);
  }
}

// A listing the device does not answer leaves the rules unknown: the preparation names the device
// as not answering instead of letting the set-up clear rules it never read; a device that is gone
// is not answering either.
TEST(PortForwardingPrepare, AnUnansweredListingOrAGoneDeviceIsNotAnswering) {
  ForwardingRig dropping("VRX718S EE", WithActionAt("VRX718S EE", "ip nat applist disp ruletable"));
  EXPECT_EQ(dropping.Run("pfa_prepare", {"DeviceNotResponse", "Next"}).outcome,
            std::optional<std::string>("DeviceNotResponse"));
  EXPECT_NE(dropping.LogText().find("its rules are not known"), std::string::npos);

  ForwardingRig gone("VRX718S EE");
  gone.console->Stop();
  const StepRun run = gone.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_NE(gone.LogText().find("Connect error!"), std::string::npos);
  EXPECT_EQ(run.waits, (std::vector<int>{10, 10, 2000})) << "one more connect, 2000 ms later";
}

// The sample R-720W's console with a NAT server table of `ranges` rows and a lease table of
// `leases` rows, each row a range or a lease of its own.
devsim::DeviceProfile WithLongTables(int ranges, int leases) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  const auto padded = [](int n) {
    std::string number = std::to_string(n);
    return number + std::string(8 - number.size(), ' ');
  };
  std::string nat = "NAT Server Table\r\nNo.     Server IP       Protocol Port Range";
  for (int n = 1; n <= ranges; ++n)
    nat += "\r\n" + padded(n) + "192.168.1.2     TCP+UDP " + std::to_string(20000 + 2 * n) + "-" +
           std::to_string(20001 + 2 * n);
  nat += "\r\n============================================";
  std::string slease =
      "Static DHCP Lease Table\r\n============================================\r\n"
      "No.     MAC Address       IP Address";
  for (int n = 1; n <= leases; ++n) {
    char mac[32];
    std::snprintf(mac, sizeof mac, "02:00:00:00:%02x:%02x", n / 256, n % 256);
    slease += "\r\n" + padded(n) + mac + " 10.0." + std::to_string(n / 200) + "." +
              std::to_string(n % 200 + 1);
  }
  slease += "\r\n============================================";
  for (const auto& [command, reply] :
       {std::pair{"ip nat server disp", nat}, std::pair{"ip dhcp slease disp", slease}}) {
    devsim::CommandRule rule;
    rule.command = command;
    rule.reply = reply;
    profile.commands.insert(profile.commands.begin(), rule);
  }
  return profile;
}

struct LongTableCase {
  int ranges, leases;
  const char* outcome;  // of the preparation
  const char* cut;      // what the log names; empty: nothing
};

class LongTables : public ::testing::TestWithParam<LongTableCase> {};

// The write clears the NAT server table and the lease table before it writes what was read: a
// table with more rows than the reading keeps is refused whole, before and at the set-up, and the
// device hears no clear; a table the reading takes whole goes on to the rules.
TEST_P(LongTables, AreNeverClearedPastWhatWasRead) {
  const LongTableCase& c = GetParam();
  ForwardingRig device("R-720W", WithLongTables(c.ranges, c.leases));
  const std::vector<std::string> outcomes = {"DeviceNotResponse", "Next", "TablesTooLong"};
  const StepRun prepared = device.Run("pfa_prepare", outcomes);
  EXPECT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.outcome, std::optional<std::string>(c.outcome));
  if (*c.cut) {
    EXPECT_NE(device.LogText().find(c.cut), std::string::npos) << device.LogText();
  } else {
    EXPECT_EQ(device.LogText().find("more than the wizard reads"), std::string::npos);
    return;
  }
  const unsigned sessions = device.console->SessionCount();
  device.AddHomeNetwork();
  device.TwoRules();
  const StepRun run =
      device.Run("pfa_setup", {"DeviceNotResponse", "OK", "NotAllWritten", "TablesTooLong"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("TablesTooLong"));
  EXPECT_EQ(device.console->SessionCount(), sessions) << "the set-up never reaches the device";
  for (const std::string& line : ConsoleLines(*device.console, 0))
    EXPECT_EQ(line.find("clearall"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongTables,
    ::testing::Values(LongTableCase{64, 256, "Next", ""},
                      LongTableCase{65, 1, "TablesTooLong", "more than 64 applications"},
                      LongTableCase{1, 257, "TablesTooLong", "more than 256 static leases"},
                      LongTableCase{65, 257, "TablesTooLong",
                                    "more than 64 applications and more than 256 static leases"}));

// A row of one of the device's tables changed on the sample: the reply to command with from
// replaced by to.
struct RowChange {
  const char* command;
  std::string from, to;
};

struct UnreadCase {
  const char* name;
  const char* model;
  bool firewallOff;  // the model record without FIRWALL (kind 2)
  std::vector<RowChange> changes;
  std::vector<std::string> rows;  // the rows the wizard cannot read, as the page names them
};

class UnreadRowsOf : public ::testing::TestWithParam<UnreadCase> {};

// A row the readers cannot read (a newer firmware's name after it, a value in another form)
// counts as not read, as a row past the cap does: the write would clear it with its table, so
// the preparation and the set-up refuse before anything is cleared, the device hears no clear,
// and the refusal's page names each row, escaped.
TEST_P(UnreadRowsOf, ATableAreNeverClearedUnseen) {
  const UnreadCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(c.model);
  for (const RowChange& change : c.changes)
    profile = WithReplyText(std::move(profile), change.command, change.from, change.to);
  ForwardingRig device(c.model, std::move(profile));
  if (c.firewallOff) device.device.Device.FIRWALL = false;
  const std::vector<std::string> outcomes = {"DeviceNotResponse", "Next", "TablesTooLong"};
  const StepRun prepared = device.Run("pfa_prepare", outcomes);
  EXPECT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.outcome, std::optional<std::string>("TablesTooLong")) << device.LogText();
  const std::string& page = device.State().PfaDiagTable;
  const std::string log = device.LogText();
  const std::size_t named = log.find("the wizard cannot read: ");
  ASSERT_NE(named, std::string::npos) << log;
  for (const std::string& row : c.rows) {
    EXPECT_NE(log.find("\"" + row + "\"", named), std::string::npos) << row << "\n" << log;
    const std::string escaped = HtmlEscape(QString::fromStdString(row)).toStdString();
    EXPECT_NE(page.find("<li><tt>" + escaped + "</tt></li>"), std::string::npos) << row << "\n"
                                                                                 << page;
  }

  const unsigned sessions = device.console->SessionCount();
  device.AddHomeNetwork();
  device.TwoRules();
  device.State().PfaDiagTable.clear();
  const StepRun run =
      device.Run("pfa_setup", {"DeviceNotResponse", "OK", "NotAllWritten", "TablesTooLong"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("TablesTooLong"));
  EXPECT_EQ(device.console->SessionCount(), sessions) << "the set-up never reaches the device";
  EXPECT_NE(device.State().PfaDiagTable.find("<li><tt>"), std::string::npos)
      << "the set-up's refusal names the rows too";
  for (const std::string& line : ConsoleLines(*device.console, 0))
    for (const char* clear : {"clear", "delete", "delrule", "update", "add"})
      EXPECT_EQ(line.find(clear), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadRowsOf,
    ::testing::Values(
        // The R-720W of the report: a NAT row and a static lease with a name after them.
        UnreadCase{"NatTableAndLeasesWithANameAfter",
                   "R-720W",
                   false,
                   {{"ip nat server disp", "1       192.168.1.2     TCP+UDP 8080-8081",
                     "1       192.168.1.2     TCP+UDP 8080-8081\r\n"
                     "2       192.168.1.6     TCP     40002-40002 camera"},
                    {"ip dhcp slease disp", "1       00:1a:2b:3c:4d:20 192.168.1.20",
                     "1       00:1a:2b:3c:4d:20 192.168.1.20\r\n"
                     "2       02:00:00:00:00:02 192.168.1.21 printer"}},
                   {"2       02:00:00:00:00:02 192.168.1.21 printer",
                    "2       192.168.1.6     TCP     40002-40002 camera"}},
        UnreadCase{"Enif0LeaseWithANameAfter",
                   "R-5300",
                   false,
                   {{"ip dhcp enif0 static disp", "2       00:00:00:00:00:00 0.0.0.0",
                     "2       02:00:00:00:00:02 192.168.1.21 printer"}},
                   {"2       02:00:00:00:00:02 192.168.1.21 printer"}},
        UnreadCase{"CustomServiceOfAnotherProtocol",
                   "R-5300",
                   false,
                   {{"config display custom-service", "Custom Service 1: Available",
                     "Custom Service Name: tunnel\r\nCustom Service Type: SCTP\r\n"
                     "Custom Service Start Port: 7000\r\nCustom Service End Port: 7000"}},
                   {"Custom Service Name: tunnel; SCTP"}},
        UnreadCase{"FirewallBlockOfUnknownPorts",
                   "R-5300",
                   false,
                   {{"config disp fire set 2", "  destination port number(s): 21",
                     "  destination port number(s): 21\r\nACL rule number: 2\r\n"
                     "  Active: Yes\r\n  destination port number(s): 21,80,443"}},
                   {"ACL rule number: 2; Active: Yes; destination port number(s): 21,80,443"}},
        UnreadCase{"NatSetEntryOfAnotherForm",
                   "R-5300",
                   true,
                   {{"ip nat server disp 1",
                     "  3 Games                27015-27015         192.168.1.21\r\n    No ",
                     "  3 Games                27015:27015         192.168.1.21\r\n    Yes"}},
                   {"3 Games                27015:27015         192.168.1.21"}},
        UnreadCase{"AppListRowWithANameAfter",
                   "VRX718S EE",
                   false,
                   {{"ip nat applist disp ruletable", "2      No  old\r\r\n  192.168.1.21 9000",
                     "2      Yes old\r\r\n  192.168.1.21 9000-9001 printer"}},
                   {"192.168.1.21 9000-9001 printer"}},
        UnreadCase{"LanNatAndLeaseOfAnotherForm",
                   "SALVANTO",
                   false,
                   {{"nat status", "1       192.168.1.2     0        TCP+UDP  8080-8081",
                     "1       192.168.1.2     0        TCP+UDP  8080-8081\r\n"
                     "2       192.168.1.6     0        TCP      camera 40002"},
                    {"dhcp static status", "1       00:1a:2b:3c:4d:20 192.168.1.20",
                     "1       00:1a:2b:3c:4d:20 192.168.1.20\r\n"
                     "2       02:00:00:00:00:02 192.168.1.21 printer"}},
                   {"2       02:00:00:00:00:02 192.168.1.21 printer",
                    "2       192.168.1.6     0        TCP      camera 40002"}}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

// A cancel while the preparation waits ends it there: no session, no outcome.
TEST(PortForwardingPrepare, ACancelEndsItBeforeTheDeviceIsTouched) {
  ForwardingRig device("VRX718S EE");
  StopAtWait stop(device.rig.Waits(), device.State(), 1,
                  [&device] { device.State().CancelRequested = true; });
  device.rig.Services().waits = &stop;
  const StepRun run = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(device.console->SessionCount(), 0u);
  EXPECT_NE(device.LogText().find("Stopped: the reading of the port-forwarding rules"),
            std::string::npos);
}

// The UPnP step runs the chain of its "ON" transition, then that of "OFF".
TEST(PortForwardingUpnp, RunsTheOnChainThenTheOffChain) {
  StepRig rig;
  std::vector<std::string> ran;
  rig.Services().writeLog = [&ran](const std::string& line) {
    if (line.rfind("Step:  ", 0) == 0) ran.push_back(line.substr(7));
  };
  constexpr int32_t kUpnp = 900, kOn = 901, kOff = 902, kDeadEnd = 1;
  FakeStepRecord& upnp = rig.Scenario().Add(kUpnp, "upnp", 164);
  upnp.trans.push_back(FakeScenario::Button("ON", kOn));
  upnp.trans.push_back(FakeScenario::Button("OFF", kOff));
  for (const auto& [id, name] : {std::pair{kOn, "upnp-on"}, std::pair{kOff, "upnp-off"}}) {
    FakeStepRecord& check = rig.Scenario().Add(id, name, 163);
    check.trans.push_back(FakeScenario::Button("ON", kDeadEnd));
    check.trans.push_back(FakeScenario::Button("OFF", kDeadEnd));
  }
  rig.Factory().RunStep(kUpnp);
  EXPECT_EQ(ran, (std::vector<std::string>{"upnp", "upnp-on", "DeadEnd", "upnp-off", "DeadEnd"}));
}

}  // namespace
