// Port forwarding from the main menu, with the whole wizard in the lab's PC namespace and a home
// network on the PC's link: a desktop and a laptop, and a storage device answering the storage
// search; names come from the PC namespace's own hosts file, so no look-up leaves the lab.
//
// The sample R-5300 (an ADSL router with a firewall) shows its FTP rule to the desktop by name;
// the user opens two ports of a web server on this PC by hand, and the router gets its custom
// service, both rules, the static leases of both computers and its restart. The sample R-720W
// (an Ethernet router keeping only ports) shows its NAT entry by the name the settings file
// keeps, takes the rules back in its own dialect and the name stays in the settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Platform/win/IniFile.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/HomeNetwork.h"
#include "tests/netlab/NetLab.h"

using netlab::NetLab;

namespace {

constexpr int kChainMs = 180000;

constexpr const char* kPcMac = netlab::kHomePcMac;
constexpr const char* kDesktopMac = "00:1a:2b:3c:4d:20";
const QString kManual = QStringLiteral("(Задать вручную)");

using PortForwarding = E2eWalkTest;

// The lab with the home network (tests/netlab/HomeNetwork.h); the desktop's card is the one the
// sample routers' lease tables hold. Asked for the laptop's name, the router's address refuses at
// once.
std::unique_ptr<NetLab> MakeHomeNetwork() {
  auto lab = std::make_unique<NetLab>(netlab::HomeNetworkOptions());
  netlab::StartHomeNetwork(*lab, kDesktopMac);
  return lab;
}

// The sample model's profile, restarting on "sys reboot" as the real router does (the sample
// only answers it).
std::string RestartingProfile(const NetLab& lab, const std::string& model) {
  std::ifstream in(E2eDevice::ModelProfile(model), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string answered = "[command sys reboot]\nreply = OK\n";
  const std::size_t at = text.find(answered);
  EXPECT_NE(at, std::string::npos) << "the sample answers sys reboot";
  if (at != std::string::npos)
    text.replace(at, answered.size(), "[command sys reboot]\nreply = OK\naction = reboot\n");
  const std::string path = lab.WorkDirectory() + "/restarting.profile";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> GridRow(QTableWidget& grid, int row) {
  std::vector<std::string> cells;
  for (int column = 0; column < grid.columnCount(); ++column)
    cells.push_back(grid.item(row, column) ? grid.item(row, column)->text().toStdString() : "");
  return cells;
}

std::vector<std::string> Items(QComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

// From the main menu to the rule page: the scan and the router's rules read.
void OpenTheRulePage(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("PortForwarding"));
  ASSERT_TRUE(E2eOnPage(wizard, "PF_RulesList", kChainMs));
}

QTableWidget& RuleGrid(E2eWizard& wizard) {
  auto* grid = E2eNewest<QTableWidget>(wizard, "sgRULES");
  EXPECT_NE(grid, nullptr);
  return *grid;
}

TEST_F(PortForwarding, AWebServerOnThisPcIsOpenedOnTheSampleRouter) {
  const auto started = std::chrono::steady_clock::now();
  auto lab = MakeHomeNetwork();
  E2eDevice device(*lab, RestartingProfile(*lab, "R-5300"));
  const std::string before = E2ePcState(*lab);
  E2eRun(*lab, [&](E2eWizard& wizard) {
    const std::string settings = wizard.ReadFile("SETUP.INI");
    OpenTheRulePage(wizard);
    if (HasFatalFailure()) return;
    QTableWidget& grid = RuleGrid(wizard);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(GridRow(grid, 0),
              (std::vector<std::string>{"20-21 (FTP)", "desktop.home (192.168.1.20)"}));
    wizard.Shot("rules");

    auto* add = E2eNewest<QPushButton>(wizard, "btADD");
    ASSERT_NE(add, nullptr);
    add->click();
    auto* services = qobject_cast<QComboBox*>(wizard.Field("cbServiceList"));
    auto* hosts = qobject_cast<QComboBox*>(wizard.Field("cbHostList"));
    ASSERT_NE(services, nullptr);
    ASSERT_NE(hosts, nullptr);
    // The storage device's service heads the list, so the storage device is chosen for it;
    // this PC is marked; the router is no computer of the home network.
    const std::vector<std::string> offered = Items(*hosts);
    EXPECT_EQ(services->currentText().toStdString(), "BitTorrentTCP-KDX");
    EXPECT_EQ(hosts->currentText().toStdString(), "KDX520 EE, nas.home / 192.168.1.30");
    for (const char* host : {"192.168.1.2 - этот компьютер", "desktop.home / 192.168.1.20",
                             "192.168.1.21", "KDX520 EE, nas.home / 192.168.1.30"})
      EXPECT_NE(std::find(offered.begin(), offered.end(), host), offered.end())
          << host << " not offered:\n"
          << E2eListing(offered);
    for (const std::string& host : offered)
      EXPECT_EQ(host.find("192.168.1.1 "), std::string::npos) << host;
    EXPECT_EQ(offered.size(), 4u) << E2eListing(offered);
    // The FTP rule's service is taken; the storage device's are offered.
    const std::vector<std::string> named = Items(*services);
    EXPECT_EQ(std::find(named.begin(), named.end(), "FTP"), named.end());
    EXPECT_NE(std::find(named.begin(), named.end(), "BitTorrentTCP-KDX"), named.end());
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back(), kManual.toStdString());

    wizard.Choose("cbServiceList", kManual);
    wizard.Choose("cbHostList", QStringLiteral("192.168.1.2 - этот компьютер"));
    wizard.Fill("edServiceName", "web");
    wizard.Fill("sePortMin", "8080");
    wizard.Fill("sePortMax", "8081");
    wizard.Shot("editor");
    auto* accept = E2eNewest<QPushButton>(wizard, "btRULE_ACCEPT");
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->isEnabled());
    accept->click();
    ASSERT_TRUE(E2eWaitUntil([&] { return RuleGrid(wizard).rowCount() == 2; }));
    EXPECT_EQ(GridRow(RuleGrid(wizard), 1),
              (std::vector<std::string>{"8080-8081 (web)", "192.168.1.2 (этот компьютер)"}));
    wizard.Shot("two-rules");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "PF_Done", kChainMs));
    E2eExpectPageSays(wizard, {"20-21 (FTP)", "desktop.home (192.168.1.20)", "8080-8081 (web)",
                               "192.168.1.2 (этот компьютер)", "устройство перезагружено"});
    wizard.Shot("summary");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "PF_Setup"), "PF_Done");
    // An ADSL router keeps its service names itself: the settings file stays as it was.
    EXPECT_EQ(wizard.ReadFile("SETUP.INI"), settings);
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("6381"), std::string::npos) << "the device password in LOG.TXT";
    for (const char* stage : {"SetAllIP(Subnet)", "SetAllHostNames;", "SetNASHostNames;"})
      EXPECT_NE(log.find(stage), std::string::npos) << stage;
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(*lab), before);

  const auto written = E2eSessionsWith(device, "sys reboot");
  ASSERT_EQ(written.size(), 1u) << E2eListing(device.Lines());
  std::vector<std::string> expected = {"ip nat server load 1", "ip nat server clear 1",
                                       "config delete firewall set 2", "config save firewall"};
  for (int n = 1; n <= 10; ++n) {
    expected.push_back("config delete custom-service " + std::to_string(n));
    expected.push_back("config save custom-service " + std::to_string(n));
  }
  const std::string desktopMac = "00:1A:2B:3C:4D:20";
  for (const std::string& line :
       {std::string("config edit custom-service 1 name web"),
        std::string("config edit custom-service 1 range 8080 8081"),
        std::string("config edit custom-service 1 ip-protocol tcp/udp"),
        std::string("conf save custom-service 1"),
        std::string("ip nat server load 1"),
        std::string("ip nat server clear 1"),
        std::string("ip nat server save"),
        std::string("config delete fire set 2"),
        std::string("config save fire"),
        std::string("ip nat server edit 2 svrport 20 21"),
        std::string("ip nat server edit 2 forwardip 192.168.1.20"),
        std::string("config edit firewall set 2 rule 1 tcp destport-single 21"),
        std::string("ip nat server edit 3 svrport 8080 8081"),
        std::string("ip nat server edit 3 protocol ALL"),
        std::string("config edit firewall set 2 rule 2 destport-custom web"),
        std::string("config save firewall"),
        std::string("ip dhcp enif0 static delete all"),
        "ip dhcp enif0 static update 1 " + desktopMac + " 192.168.1.20",
        "ip dhcp enif0 static update 2 " + std::string(kPcMac) + " 192.168.1.2",
        std::string("sys reboot")})
    expected.push_back(line);
  EXPECT_EQ(E2eMissingInOrder(written.front(), expected), "") << E2eListing(written.front());
  std::cout << "The R-5300's port-forwarding walk took "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s\n";
}

TEST_F(PortForwarding, AnEthernetRouterKeepsTheNamesOfItsPortsInTheSettingsFile) {
  const auto started = std::chrono::steady_clock::now();
  auto lab = MakeHomeNetwork();
  E2eDevice device(*lab, E2eDevice::ModelProfile("R-720W"));
  const std::string before = E2ePcState(*lab);
  E2eRun(*lab, [&](E2eWizard& wizard) {
    wizard.SetSetting("NAT_RULES", "NAME1", "web");
    wizard.SetSetting("NAT_RULES", "PMIN1", "8080");
    wizard.SetSetting("NAT_RULES", "PMAX1", "8081");
    wizard.SetSetting("NAT_RULES", "COUNT", "1");
    wizard.SetSetting("Kept", "Note", "left as it is");
    OpenTheRulePage(wizard);
    if (HasFatalFailure()) return;
    QTableWidget& grid = RuleGrid(wizard);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(GridRow(grid, 0),
              (std::vector<std::string>{"8080-8081 (web)", "192.168.1.2 (этот компьютер)"}));
    wizard.Shot("rules");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "PF_Done", kChainMs));
    E2eExpectPageSays(wizard, {"8080-8081 (web)", "192.168.1.2 (этот компьютер)"});
    wizard.Shot("summary");
    const platform::win::IniFile ini((wizard.ProgramDir() + "SETUP.INI").toStdString());
    EXPECT_EQ(ini.ReadString("NAT_RULES", "COUNT", ""), "1");
    EXPECT_EQ(ini.ReadString("NAT_RULES", "NAME1", ""), "web");
    EXPECT_EQ(ini.ReadString("NAT_RULES", "PMIN1", ""), "8080");
    EXPECT_EQ(ini.ReadString("NAT_RULES", "PMAX1", ""), "8081");
    EXPECT_EQ(ini.ReadString("Kept", "Note", ""), "left as it is");
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find("6381"), std::string::npos)
        << "the device password in LOG.TXT";
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(*lab), before);

  const auto written = E2eSessionsWith(device, "reload wan");
  ASSERT_EQ(written.size(), 1u) << E2eListing(device.Lines());
  EXPECT_EQ(E2eMissingInOrder(
                written.front(),
                {"ip nat server clearall", "ip nat server add 192.168.1.2 0 1 8080 8081",
                 "ip dhcp slease clearall", "ip dhcp slease add 020000000002 192.168.1.2",
                 // The desktop's reservation on the router goes back though no rule uses it.
                 "ip dhcp slease add 001a2b3c4d20 192.168.1.20", "reload wan"}),
            "")
      << E2eListing(written.front());
  std::cout << "The R-720W's port-forwarding walk took "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s\n";
}

}  // namespace
