/*
 * Tests StatReport, which writes a wizard run's outcome as stat.xml in the program folder and
 * posts that file over HTTP. StatReportTest fills a wizard state and a current device, builds a
 * report of a given kind, success and database flag, and reloads the file as XML to check element
 * order and text. StatReportPostTest builds the file once, then rewrites SETUP.INI per test to
 * steer whether and where PostStatReport sends it, against a loopback server that records every
 * request. Whether the home site is reachable comes either from the default check or from a
 * HomeSiteReachable function set on the report.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tests/Platform/inet/LoopbackHttpServer.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WizardVersion.h"
#include "Platform/xml/XmlDocument.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"

namespace {

// Reads the file as raw bytes, so the XML declaration and the posted body can be compared exactly
// with what was written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Local names of the direct children in document order; the element-order checks compare these
// lists whole.
std::vector<std::string> ChildNames(const platform::xml::XmlElement& element) {
  std::vector<std::string> names;
  for (const auto& child : element.Children()) names.push_back(child.LocalName());
  return names;
}

// Looks only at the root's direct children, which is where every top-level report value sits.
std::string TextOf(const platform::xml::XmlDocument& doc, const char* name) {
  return doc.Root().FindChild(name).Text();
}

class StatReportTest : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    // The current device's MAC is lower case here while FoundMacs below lists it upper case, so
    // the ListMAC check shows it is dropped without regard to letter case.
    device.MAC = "00:11:22:aa:bb:cc";
    device.Model = "R-5300";
    device.SearchFirmware = "V1.0(AA.1) | 01/01/2008";
    device.Firmware = "V2.0(AB.1) | 01/06/2009";
    state->CurrentDevice = &device;
    state->TypeSource = 1;
    report = std::make_unique<StatReport>(*state);
    // Three found devices: the current one and two others; only the two others may appear in
    // ListMAC.
    report->FoundMacs = {"00:11:22:AA:BB:CC", "00:11:22:33:44:66", "00:11:22:33:44:77"};
  }

  // Builds a report of the given kind and loads the file produced; every build in this fixture
  // must land at stat.xml in the fixture folder, which the EXPECT inside checks on each call.
  platform::xml::XmlDocument Build(uint8_t kind, bool success, bool fromDatabase) {
    std::string file;
    report->BuildStatReport(kind, success, fromDatabase, file);
    EXPECT_EQ(file, Dir() + "stat.xml");
    return platform::xml::XmlDocument::LoadFile(file);
  }

  TDev device;
  std::unique_ptr<StatReport> report;
};

TEST_F(StatReportTest, AWifiReportHasEveryElementInOrderAndNoManualParameters) {
  // These SETUP.INI values surface in the report as YB (from STATUS) and IsWin64 (from ISWIN64).
  WritePlain("SETUP.INI", "[YB]\nSTATUS=3\n[WIN]\nISWIN64=1\n");
  state->WlanSecurity = 1;
  state->IptvConnector = 5;
  report->PortForwardingRules = 2;
  // A Wi-Fi report, successful and not from the database, traced below: MasterType WLAN,
  // MasterSuccess 1, MasterDB 0.
  const platform::xml::XmlDocument doc = Build(StatReport::kWlan, true, false);
  // rfind with position 0 only matches at the very start, so this checks the file begins with the
  // declaration.
  EXPECT_EQ(ReadFile(Dir() + "stat.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0),
            0u);
  EXPECT_EQ(doc.Root().LocalName(), "params");
  const std::vector<std::string> order = {
      "DeviceMAC",  "ProductModel", "FirmwareBeg",   "FirmwareEnd", "WinVerMajor", "WinVerMinor",
      "LXVer",      "MasterType",   "MasterSuccess", "MasterDB",    "TypeSource",  "ISP",
      "YB",         "ListMAC",      "IsWin64",       "DOTNET",      "StatusHPAV",  "StatusWLAN",
      "StatusPFWD", "StatusIPTV",   "ManualParams"};
  EXPECT_EQ(ChildNames(doc.Root()), order);
  EXPECT_EQ(TextOf(doc, "DeviceMAC"), "00:11:22:aa:bb:cc");
  EXPECT_EQ(TextOf(doc, "FirmwareBeg"), "V1.0(AA.1) | 01/01/2008");
  EXPECT_EQ(TextOf(doc, "FirmwareEnd"), "V2.0(AB.1) | 01/06/2009");
  EXPECT_EQ(TextOf(doc, "LXVer"), kWizardFileVersion);
  EXPECT_EQ(TextOf(doc, "MasterType"), "WLAN");
  EXPECT_EQ(TextOf(doc, "MasterSuccess"), "1");
  EXPECT_EQ(TextOf(doc, "MasterDB"), "0");
  EXPECT_EQ(TextOf(doc, "TypeSource"), "1");
  EXPECT_EQ(TextOf(doc, "YB"), "3");
  EXPECT_EQ(TextOf(doc, "IsWin64"), "1");
  // The pairs pinned here: WlanSecurity 1 is reported as StatusWLAN 3, IptvConnector 5 as
  // StatusIPTV 2, two forwarding rules as StatusPFWD 2.
  EXPECT_EQ(TextOf(doc, "StatusWLAN"), "3");
  EXPECT_EQ(TextOf(doc, "StatusPFWD"), "2");
  EXPECT_EQ(TextOf(doc, "StatusIPTV"), "2");
  EXPECT_EQ(TextOf(doc, "StatusHPAV"), "1");
  // Not from the database and not a manual WAN report, so both ISP and ManualParams are present
  // but empty.
  EXPECT_TRUE(doc.Root().FindChild("ManualParams").Children().empty());
  EXPECT_TRUE(doc.Root().FindChild("ISP").Children().empty());
  // The current device is never listed, whatever its letter case.
  std::vector<std::string> macs;
  for (const auto& mac : doc.Root().FindChild("ListMAC").Children()) macs.push_back(mac.Text());
  EXPECT_EQ(macs, (std::vector<std::string>{"00:11:22:33:44:66", "00:11:22:33:44:77"}));
}

TEST_F(StatReportTest, AManualAdslReportListsOnePvcPerChannel) {
  CopySample("device.xml");
  CopySample("provider.xml");
  TXMLDevice database(*state);
  TXMLProvider providers(*state, database);
  // The sample channels are cleared so these three are the only ones; each should become one PVC
  // with five children, in the same order.
  providers.ChannelList.clear();
  for (const char* vci : {"33", "35", "36"}) {
    auto channel = std::make_unique<TPVC>();
    channel->ENCAPSULATION = "PPPoE";
    channel->VPI = "0";
    channel->VCI = vci;
    channel->MULTIPLEX = "LLC";
    channel->WAN_IP_STATIC = "False";
    providers.ChannelList.push_back(std::move(channel));
  }
  report->Providers = &providers;
  // Only the current device was found, so ListMAC comes out empty.
  report->FoundMacs = {device.MAC};
  state->Dns1 = "8.8.4.4";
  // A failed ADSL report not from the database: MasterType WAN, and ManualParams holds DNS1, DNS2
  // and ADSL in that order.
  const platform::xml::XmlDocument doc = Build(StatReport::kAdsl, false, false);
  EXPECT_EQ(TextOf(doc, "MasterType"), "WAN");
  EXPECT_TRUE(doc.Root().FindChild("ListMAC").Children().empty());
  const platform::xml::XmlElement manual = doc.Root().FindChild("ManualParams");
  EXPECT_EQ(ChildNames(manual), (std::vector<std::string>{"DNS1", "DNS2", "ADSL"}));
  EXPECT_EQ(manual.FindChild("DNS1").Text(), "8.8.4.4");
  const auto pvcs = manual.FindChild("ADSL").Children();
  ASSERT_EQ(pvcs.size(), 3u);
  EXPECT_EQ(ChildNames(pvcs[0]),
            (std::vector<std::string>{"Encap", "VPI", "VCI", "MUX", "StaticIP"}));
  // The third PVC carries the third channel's VCI, showing channel order is kept.
  EXPECT_EQ(pvcs[2].FindChild("VCI").Text(), "36");
}

TEST_F(StatReportTest, AManualEthernetReportNamesTheVpnServerByConnectionType) {
  // Pinned by this test: WanType 2 is named PPTP with the server under AuthServer, Encryption 4
  // becomes MPPE128, and MacSource 7 leaves CloneMAC empty.
  state->WanType = 2;
  state->WanVpn.Server = "vpn.example.invalid";
  state->WanVpn.Encryption = 4;
  state->MacSource = 7;
  auto route = std::make_unique<TSRoute>();
  route->Net = "10.0.0.0";
  route->Bits = "255.0.0.0";
  // The route's Bits holds a dotted mask and is written to Mask as it stands.
  state->Routes.push_back(std::move(route));
  const platform::xml::XmlDocument doc = Build(StatReport::kEthernetWan, true, false);
  EXPECT_EQ(TextOf(doc, "MasterType"), "WAN");
  const platform::xml::XmlElement wan = doc.Root().FindChild("ManualParams").FindChild("Ethernet");
  EXPECT_EQ(wan.FindChild("AuthType").Text(), "PPTP");
  EXPECT_EQ(wan.FindChild("MPPE").Text(), "MPPE128");
  EXPECT_EQ(wan.FindChild("CloneMAC").Text(), "");
  EXPECT_EQ(wan.FindChild("AuthServer").Text(), "vpn.example.invalid");
  EXPECT_EQ(wan.FindChild("Service").Text(), "");
  const platform::xml::XmlElement routeOut = wan.FindChild("StaticRoute").FindChild("Route");
  EXPECT_EQ(routeOut.FindChild("IP").Text(), "10.0.0.0");
  EXPECT_EQ(routeOut.FindChild("Mask").Text(), "255.0.0.0");
}

TEST_F(StatReportTest, ADatabaseReportNamesTheChosenProvider) {
  state->Country = "Россия";
  state->Town = "Москва";
  state->Provider = "Example ISP";
  state->Tariff = "Базовый";
  // From the database: ISP takes Country, Town, Provider and Tariff as Country, City, Name and
  // Tarif, while ManualParams stays empty.
  const platform::xml::XmlDocument doc = Build(StatReport::kAdsl, true, true);
  const platform::xml::XmlElement isp = doc.Root().FindChild("ISP");
  EXPECT_EQ(ChildNames(isp), (std::vector<std::string>{"Country", "City", "Name", "Tarif"}));
  EXPECT_EQ(isp.FindChild("City").Text(), "Москва");
  EXPECT_TRUE(doc.Root().FindChild("ManualParams").Children().empty());
}

// Every caller gets the devices of the last search without filling the list itself; the file
// names the user's devices, so it is the owner's alone.
TEST_F(StatReportTest, TheMacListComesFromTheLastSearchAndTheFileIsPrivate) {
  CopySample("device.xml");
  TXMLDevice database(*state);
  TADS4 search(*state, database);
  TDev other;
  other.MAC = "00:11:22:33:44:99";
  TDev current;
  current.MAC = "00:11:22:AA:BB:CC";
  search.Devices().Add(&current);
  search.Devices().Add(&other);
  // The global ADS4 points at the search only while fromSearch is constructed and is cleared
  // before the build, so the MAC list must be taken at construction.
  ADS4 = &search;
  const StatReport fromSearch(*state);
  ADS4 = nullptr;
  std::string file;
  // Called on a const report, so building needs no change to the report object.
  fromSearch.BuildStatReport(StatReport::kAdsl, true, true, file);

  const auto doc = platform::xml::XmlDocument::LoadFile(file);
  std::vector<std::string> macs;
  for (const auto& mac : doc.Root().FindChild("ListMAC").Children()) macs.push_back(mac.Text());
  EXPECT_EQ(macs, std::vector<std::string>{"00:11:22:33:44:99"});
  // Only owner read and write remain after masking, i.e. mode 0600.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

class StatReportPostTest : public StatReportTest {
 protected:
  void SetUp() override {
    StatReportTest::SetUp();
    server.Post("/in", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("ok", "text/plain");
    });
    server.Start();
    // Builds stat.xml once so every post test has a file to send.
    Build(StatReport::kWlan, true, false);
  }
  // Writes the STAT section with an optional SEND line and HOST pointing at the loopback server,
  // and a home site on loopback so the default reachability check targets this machine.
  void Settings(const std::string& send) {
    WritePlain("SETUP.INI", "[STAT]\n" + send + "HOST=127.0.0.1:" + std::to_string(server.Port()) +
                                "\n[REACH]\nHOME_SITE=127.0.0.1\n");
  }

  LoopbackHttpServer server;
};

TEST_F(StatReportPostTest, NothingIsSentUnlessTheSettingAllowsIt) {
  // No SEND line, SEND=0 and SEND=no each disable sending; with the delete flag false the file
  // stays.
  for (const char* send : {"", "SEND=0\n", "SEND=no\n"}) {
    Settings(send);
    EXPECT_FALSE(report->SendingEnabled());
    report->PostStatReport(Dir() + "stat.xml", false);
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(std::filesystem::exists(Dir() + "stat.xml"));
}

// By default the report goes out only when the home site answers a ping (here on loopback).
TEST_F(StatReportPostTest, TheFileIsPostedToInWithAnAcceptListAndKept) {
  // The default reachability check pings the home site, which needs a raw socket, so without root
  // the test is skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "the home site's echo needs a raw socket (root)";
  Settings("SEND=1\n");
  report->PostStatReport(Dir() + "stat.xml", false);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const httplib::Request& got = requests[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/in");
  EXPECT_EQ(got.body, ReadFile(Dir() + "stat.xml"));
  EXPECT_EQ(got.get_header_value("Content-Type"), "text/xml");
  EXPECT_EQ(got.get_header_value("Accept-Language"), "ru");
  EXPECT_EQ(got.get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(got.get_header_value("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  // Accept must start with this list, and none of it may leak into User-Agent.
  EXPECT_EQ(got.get_header_value("Accept").rfind("image/gif, image/x-xbitmap", 0), 0u);
  EXPECT_EQ(got.get_header_value("User-Agent").find("image/"), std::string::npos);
  EXPECT_FALSE(got.has_header("Accept-Encoding"));
  EXPECT_FALSE(got.has_header("Authorization"));
  EXPECT_TRUE(std::filesystem::exists(Dir() + "stat.xml"));

  // The second argument true removes the file after the post; the request count shows it was still
  // sent first.
  report->PostStatReport(Dir() + "stat.xml", true);
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(Dir() + "stat.xml"));
}

TEST_F(StatReportPostTest, AnUnreachableSiteOrServerIsSilent) {
  Settings("SEND=1\n");
  // An unreachable home site stops the post before any request is made.
  report->HomeSiteReachable = [] { return false; };
  report->PostStatReport(Dir() + "stat.xml", false);
  EXPECT_TRUE(server.Requests().empty());

  report->HomeSiteReachable = [] { return true; };
  // With the server gone the post fails without throwing, and the file is kept.
  server.Stop();
  EXPECT_NO_THROW(report->PostStatReport(Dir() + "stat.xml", false));
  EXPECT_TRUE(std::filesystem::exists(Dir() + "stat.xml"));
}

TEST_F(StatReportPostTest, ByDefaultAHomeSiteThatDoesNotResolveSendsNothing) {
  // The statistics host itself resolves; the home site named empty does not.
  WritePlain("SETUP.INI", "[STAT]\nSEND=1\nHOST=127.0.0.1:" + std::to_string(server.Port()) +
                              "\n[REACH]\nHOME_SITE=\n");
  // The empty HOME_SITE fails the default check even though HOST itself resolves.
  report->PostStatReport(Dir() + "stat.xml", false);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(StatReportPostTest, AMalformedHostSettingSendsNothing) {
  // A HOST value carrying a path and query is refused whole; nothing is sent.
  WritePlain("SETUP.INI",
             "[STAT]\nSEND=1\nHOST=127.0.0.1:" + std::to_string(server.Port()) + "/in?x=\n");
  report->PostStatReport(Dir() + "stat.xml", false);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
