// The sample VRX724W EE made a wireless bridge (WAD) to another router, from the main menu to the
// PC's check: the router's survey, the network and its key, the bridge's LAN address, the set-up
// lines, the router's restart at its new address, and the PC's lease renewed through the bridge.
// The other router is dev0 at 192.168.1.254 with the lab's DHCP server; the sample router runs on
// its own link of the device namespace at 192.168.1.1.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/TSetup.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace wifi_access_point_walk {

using netlab::NetLab;
using netlab::ReadWholeFile;

namespace {

constexpr const char* kModel = "VRX724W EE";
constexpr const char* kKey = "Br1dge-Key!70";
// The other router, the bridge's way to the network.
constexpr const char* kOtherRouter = "192.168.1.254";
// An address nobody holds.
constexpr const char* kNobody = "192.168.1.253";

// The survey waits for the router's radio; on the scaled clock a few seconds.
constexpr int kSurveyMs = 120000;

// What the sample router receives from its set-up as a bridge at the first address of the list.
const std::vector<std::string> kBridgeLines = {
    "wlan band bg",
    "wlan mode bridge",
    "wlan essid ExampleNet",
    std::string("wlan security wpa2 ") + kKey,
    "ip lan address 192.168.1.70",
    "sys opmode 3",
    "wan clone 000000000000",
    "sys reload",
};

// dev0 as the other router whose DHCP server names `router` in its leases, the sample router
// beside it at 192.168.1.1, and pc0 on busybox udhcpc with a lease of that network.
class WifiAccessPoint : public E2eWalkTest {
 protected:
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }

  void StartTheNetwork(const std::string& router) {
    netlab::LabOptions options;
    options.pcAddress = "";
    options.deviceAddress = std::string(kOtherRouter) + "/24";
    rig_ = std::make_unique<NetLab>(options);
    rig_->AddDevice("mv0", "02:52:4c:00:00:07", "192.168.1.1/24");
    device_ = std::make_unique<E2eDevice>(*rig_, E2eDevice::ModelProfile(kModel));
    netlab::DhcpServerOptions server;
    server.router = router;
    server.dnsServers = {router};
    rig_->StartDhcpServer(server);
    state_ = E2eStartPcDhcpClient(*rig_);
  }

  // What every bridge set-up leaves, whether or not the PC reached the network.
  void ExpectTheBridgeAndTheRenewedLease();

  std::unique_ptr<NetLab> rig_;
  std::unique_ptr<E2eDevice> device_;
  std::string state_;
};

std::vector<std::string> GridColumn(QTableWidget& grid, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < grid.rowCount(); ++row)
    texts.push_back(grid.item(row, column) ? grid.item(row, column)->text().toStdString() : "");
  return texts;
}

// From the first page through the main menu's bridge line, the survey, ExampleNet on the list,
// its key and the first address of the bridge list, to the set-up and the PC's check; ends on the
// page the check leads to.
void WalkToTheCheck(E2eWizard& wizard, int32_t expectedPage) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("WifiBridge"));
  ASSERT_TRUE(E2eOnPage(wizard, "Wad_List", kSurveyMs));
  auto* list = E2eNewest<QTableWidget>(wizard, "sgWLAN_LIST");
  ASSERT_NE(list, nullptr);
  // The provider's network heard twice is one row; the ad hoc network is no bridge's peer.
  const std::vector<std::string> names = GridColumn(*list, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"ExampleNet", "Home Net 5", "Cafe <b>& Bar"}));
  const auto exampleNet = std::find(names.begin(), names.end(), "ExampleNet");
  ASSERT_NE(exampleNet, names.end());
  list->setCurrentCell(static_cast<int>(exampleNet - names.begin()), 0);
  wizard.Shot("list");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "Wad_Key"));
  ASSERT_NE(::Setup, nullptr);
  EXPECT_EQ(::Setup->WlanMode, 3) << "the bridge mode";
  auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text().toStdString(), "ExampleNet");
  wizard.Fill("edWAN_WLAN_KEY", kKey);
  wizard.Shot("key");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "Wad_Address"));
  auto* addresses = E2eNewest<QTableWidget>(wizard, "sgAP_LIST");
  ASSERT_NE(addresses, nullptr);
  ASSERT_EQ(addresses->rowCount(), 10);
  EXPECT_EQ(addresses->item(0, 1)->text().toStdString(), "192.168.1.70");
  addresses->setCurrentCell(0, 1);
  wizard.Shot("address");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(wizard.WaitForPage(expectedPage)) << "the screen shows " << wizard.PageName();
  wizard.Shot("checked");
  EXPECT_EQ(::Setup->NewDeviceIp, "192.168.1.70");
}

// The set-up's session: the router's lines in the bridge's order, the band line first (no
// operating mode before it), and the restart last.
void ExpectTheBridgeLines(const E2eDevice& device) {
  const std::vector<std::string> lines = device.Lines();
  const auto band = std::find(lines.begin(), lines.end(), kBridgeLines.front());
  ASSERT_NE(band, lines.end()) << E2eListing(lines);
  ASSERT_NE(band, lines.begin());
  EXPECT_EQ(*(band - 1), "6381") << "the band line comes right after the login";
  EXPECT_EQ(std::vector<std::string>(band, lines.end()), kBridgeLines) << E2eListing(lines);
}

// The router restarted at the bridge address and answers there only.
void ExpectTheRouterMoved(const NetLab& lab, const E2eDevice& device) {
  EXPECT_NE(device.Journal().find("moved to 192.168.1.70/24"), std::string::npos)
      << device.Journal();
  const std::string held = lab.IpInDevice({"-4", "-o", "address", "show", "dev", "mv0"});
  EXPECT_NE(held.find("inet 192.168.1.70/24"), std::string::npos) << held;
  EXPECT_EQ(held.find("192.168.1.1/"), std::string::npos) << held;
}

// After the exit pc0 holds one address, the one of the lease its client took again during the
// check.
void ExpectOnlyTheRenewedLease(const NetLab& lab, const std::string& state) {
  const std::string log = ReadWholeFile(E2ePcDhcpClientLog(lab));
  std::size_t obtained = 0;
  for (auto at = log.find(" obtained"); at != std::string::npos; at = log.find(" obtained", at + 1))
    ++obtained;
  EXPECT_GE(obtained, 2u) << "the first lease and the renewed one\n" << log;
  const std::string held = lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  EXPECT_EQ(std::count(held.begin(), held.end(), '\n'), 1) << held;
  const std::string lease = ReadWholeFile(state + "/pc0.lease");
  const auto address = held.find("inet ");
  ASSERT_NE(address, std::string::npos) << held;
  const std::string ip = held.substr(address + 5, held.find('/', address) - address - 5);
  EXPECT_NE(lease.find(ip), std::string::npos) << "pc0 holds " << ip << ", the lease says\n"
                                               << lease;
}

void WifiAccessPoint::ExpectTheBridgeAndTheRenewedLease() {
  ExpectTheBridgeLines(*device_);
  ExpectTheRouterMoved(*rig_, *device_);
  ExpectOnlyTheRenewedLease(*rig_, state_);
}

TEST_F(WifiAccessPoint, AWadBridgeMovesToItsAddressAndThePcReachesTheNetwork) {
  StartTheNetwork(kOtherRouter);
  if (HasFailure()) return;
  E2eRun(
      *rig_,
      [&](E2eWizard& wizard) {
        WalkToTheCheck(wizard, E2eStep("Wad_Done"));
        if (HasFatalFailure()) return;
        const std::string log = wizard.ReadFile("LOG.TXT");
        EXPECT_NE(log.find(std::string("Ping: ") + kOtherRouter), std::string::npos) << log;
        EXPECT_EQ(log.find(kKey), std::string::npos) << "the key is not logged";
        // The bridge mode offers no box for the settings file: none is written.
        ASSERT_NE(::Setup->CurrentDevice, nullptr);
        EXPECT_EQ(::Setup->CurrentDevice->WirelessMode, 2) << "the radio is a bridge";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(::Setup->DesktopDir) /
                                             ::Setup->WlanSettingsFileName()));
        wizard.Exit();
        EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
      },
      std::chrono::minutes(2));
  ExpectTheBridgeAndTheRenewedLease();
}

// The network behind the bridge names a router nobody holds: the PC's renewed lease gives it no
// way into the network, and the page says so.
TEST_F(WifiAccessPoint, ABridgeToANetworkWithoutItsRouterLeavesThePcOffTheNetwork) {
  StartTheNetwork(kNobody);
  if (HasFailure()) return;
  E2eRun(
      *rig_,
      [&](E2eWizard& wizard) {
        WalkToTheCheck(wizard, E2eStep("Wad_PcOffNetwork"));
        if (HasFatalFailure()) return;
        const std::string log = wizard.ReadFile("LOG.TXT");
        EXPECT_NE(log.find(std::string("Ping: ") + kNobody), std::string::npos) << log;
        wizard.Exit();
      },
      std::chrono::minutes(2));
  ExpectTheBridgeAndTheRenewedLease();
}

// The survey's own session: the radio made a client for the survey, the air surveyed, the session
// left; nothing else goes out in it.
const std::vector<std::string> kSurveyLines = {
    "wlan mode client",
    "wlan client roam manual",
    "wlan active 1",
    "wlan survey clear",
    "sys reload",
    "wlan survey",
    "exit",
};

// The sessions that surveyed the air, from their first preparation line on.
std::vector<std::vector<std::string>> SurveySessions(const E2eDevice& device) {
  std::vector<std::vector<std::string>> surveys;
  for (const std::vector<std::string>& session : device.Sessions()) {
    if (std::find(session.begin(), session.end(), "wlan survey") == session.end()) continue;
    const auto first = std::find(session.begin(), session.end(), kSurveyLines.front());
    surveys.emplace_back(first, session.end());
  }
  return surveys;
}

// The user looks at the list, goes back to the menu and tries the bridge again after an access
// point nearby was switched on: the second try surveys the air anew and lists what the radio hears
// now, the new access point first as the strongest.
TEST_F(WifiAccessPoint, ASecondTrySurveysTheAirAgainAndListsWhatItHearsNow) {
  StartTheNetwork(kOtherRouter);
  if (HasFailure()) return;
  E2eRun(
      *rig_,
      [&](E2eWizard& wizard) {
        E2eWalkToTheMenu(wizard);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.ChooseMenuItem("WifiBridge"));
        ASSERT_TRUE(E2eOnPage(wizard, "Wad_List", kSurveyMs));
        auto* list = E2eNewest<QTableWidget>(wizard, "sgWLAN_LIST");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GridColumn(*list, 0),
                  (std::vector<std::string>{"ExampleNet", "Home Net 5", "Cafe <b>& Bar"}));
        wizard.Shot("first-survey");
        ASSERT_TRUE(wizard.Back());

        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
        ASSERT_TRUE(wizard.ChooseMenuItem("WifiBridge"));
        ASSERT_TRUE(E2eOnPage(wizard, "Wad_List", kSurveyMs));
        list = E2eNewest<QTableWidget>(wizard, "sgWLAN_LIST");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GridColumn(*list, 0), (std::vector<std::string>{"Office AP", "ExampleNet",
                                                                  "Home Net 5", "Cafe <b>& Bar"}));
        wizard.Shot("second-survey");
        wizard.Exit();
      },
      std::chrono::minutes(2));
  const std::vector<std::vector<std::string>> surveys = SurveySessions(*device_);
  ASSERT_EQ(surveys.size(), 2u) << E2eListing(device_->Lines());
  for (const std::vector<std::string>& survey : surveys)
    EXPECT_EQ(survey, kSurveyLines) << E2eListing(survey);
}

// After the bridge has left 192.168.1.1 the network's own router may answer there (here a router
// with the same factory password, whose MAC is not the maker's). The way from the bridge's result
// page to the menu runs a new search, which finds the bridge at its new address, and the menu's
// Wi-Fi line reads the bridge's Wi-Fi there: the router at the old address receives nothing.
TEST_F(WifiAccessPoint, TheMenuAfterABridgeTalksToTheBridgeNotToTheRouterAtItsOldAddress) {
  StartTheNetwork(kOtherRouter);
  if (HasFailure()) return;
  const std::string routerJournal = rig_->WorkDirectory() + "/journal-router.txt";
  const std::string routerLog = rig_->WorkDirectory() + "/devsim-router.log";
  // The router comes up at the old address once the bridge has moved away from it.
  std::string routerError;
  std::thread router([&] {
    if (!netlab::WaitForFileText(device_->JournalPath(), "moved to 192.168.1.70/24",
                                 std::chrono::minutes(2)))
      return;
    try {
      rig_->AddDevice("mv1", "02:00:5e:00:53:01", "192.168.1.1/24");
      rig_->StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                           E2eDevice::ModelProfile(kModel), "--journal", routerJournal,
                           "--time-scale", std::to_string(kE2eTimeScale)},
                          {}, routerLog);
    } catch (const std::exception& e) {
      routerError = e.what();
    }
  });
  E2eRun(
      *rig_,
      [&](E2eWizard& wizard) {
        WalkToTheCheck(wizard, E2eStep("Wad_Done"));
        if (HasFatalFailure()) return;
        // The set-up's clone line is named too: the bridge uses its own WAN MAC again.
        E2eExpectPageSays(wizard, {"192.168.1.70", "MAC-адрес порта WAN: MAC-адрес устройства"});
        ASSERT_TRUE(E2eWaitUntil([&] {
          return ReadWholeFile(routerLog).find("listening") != std::string::npos;
        })) << "the router at the old address";
        ASSERT_TRUE(wizard.Menu());
        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard, kSurveyMs))
            << "the screen shows " << wizard.PageName();
        ASSERT_NE(::Setup->CurrentDevice, nullptr);
        EXPECT_EQ(::Setup->CurrentDevice->IP, "192.168.1.70") << "the search found the bridge";
        ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
        ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings", kSurveyMs));
        wizard.Shot("bridge-wifi");
        wizard.Exit();
      },
      std::chrono::minutes(2));
  router.join();
  EXPECT_EQ(routerError, "");
  ExpectTheRouterMoved(*rig_, *device_);
  // After its set-up the bridge is identified by the search and its Wi-Fi is read, at its new
  // address.
  std::vector<std::string> expected = kBridgeLines;
  expected.insert(expected.end(), {"sys atsh", "wlan scan"});
  const std::vector<std::string> lines = device_->Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, expected), "") << E2eListing(lines);
  const std::string bridge = device_->Journal();
  const auto moved = bridge.find("moved to 192.168.1.70/24");
  ASSERT_NE(moved, std::string::npos) << bridge;
  EXPECT_NE(bridge.find("open 192.168.1.", moved), std::string::npos) << bridge.substr(moved);
  const std::string received = ReadWholeFile(routerJournal);
  EXPECT_EQ(received.find("open"), std::string::npos) << received;
}

}  // namespace

}  // namespace wifi_access_point_walk
