// The Internet set-up of the sample Ethernet router VRX724W EE from the first page to the result:
// the provider's static routes (one from the tariff, one added by hand), the login, the DMZ, the
// WAN MAC cloned from the PC, the set-up over the console and the check, with the whole wizard in
// the lab's PC namespace and the simulated device at 192.168.1.1.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace ethernet_internet_walk {

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX724W EE";
// The lab's PC adapter, fixed so that the cloned MAC is known.
constexpr const char* kPcMac = "02:52:4c:00:00:7e";
constexpr const char* kPcMacDigits = "02524C00007E";

// The set-up and the check take minutes of the wizard's time; on the scaled clock a few seconds.
constexpr int kChainMs = 180000;

using EthernetInternet = E2eWalkTest;

netlab::LabOptions PcWithKnownMac() { return E2ePcWithMac(kPcMac); }

template <typename T>
std::vector<T*> Shown(E2eWizard& wizard) {
  std::vector<T*> shown;
  for (T* widget : wizard.Main().findChildren<T*>())
    if (widget->isVisible()) shown.push_back(widget);
  return shown;
}

// Clicks the shown button with this caption (the list page's own buttons).
bool ClickButton(E2eWizard& wizard, const QString& caption) {
  for (QAbstractButton* button : Shown<QAbstractButton>(wizard))
    if (button->text() == caption && button->isEnabled()) {
      button->click();
      return true;
    }
  return false;
}

CEditIPAddr* AddressEdit(E2eWizard& wizard, const QString& name) {
  return E2eNewest<CEditIPAddr>(wizard, name);
}

void TypeRoute(E2eWizard& wizard, const QString& network, const QString& mask) {
  CEditIPAddr* address = AddressEdit(wizard, "edWAN_SROUTE_IP");
  CEditIPAddr* netmask = AddressEdit(wizard, "edWAN_SROUTE_MASK");
  ASSERT_TRUE(address && netmask) << "the route page shows the network and the mask";
  address->SetText(network);
  netmask->SetText(mask);
}

// The sample chain up to the route list: the search finds the VRX724W EE, back in the main menu
// its device line shows the branch, and the Internet line leads through the provider page with
// Example ISP's tariff "Ethernet" (PPTP, one static route), or the provider and tariff named, to
// the route list.
void WalkToTheRouteList(E2eWizard& wizard, const QString& provider = "Example ISP",
                        const QString& tariff = "Ethernet") {
  E2eWalkToTheProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.Press("PRIOR"));
  ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
  ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
  ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"))
      << "the branch of an Ethernet router with Wi-Fi";
  wizard.Shot("branch");
  ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", E2eStep("Provider")));
  E2eChooseTheTariff(wizard, tariff, provider);
  wizard.Shot("provider");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouteList"));
}

// The login page of the chain, filled and left with NEXT.
void EnterTheLogin(E2eWizard& wizard) {
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Eth_LoginPassword"));
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  wizard.Shot("login");
  ASSERT_TRUE(wizard.Next());
}

// The DMZ page as it comes (or switched on), left with NEXT.
void PassTheDmzPage(E2eWizard& wizard, bool dmz) {
  ASSERT_TRUE(E2eOnPage(wizard, "Eth_Dmz"));
  if (dmz) wizard.Tick("rbDMZ_ON", true);
  wizard.Shot("dmz");
  ASSERT_TRUE(wizard.Next());
}

// From the route list with what it holds: the login, then the DMZ page.
void EnterLoginAndPassTheDmzPage(E2eWizard& wizard, bool dmz = false) {
  EnterTheLogin(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  PassTheDmzPage(wizard, dmz);
}

// From the DMZ page, as it comes or switched on, to the PC's MAC chosen for the WAN port.
void LeaveTheDmzAndCloneThePcMac(E2eWizard& wizard, bool dmz) {
  PassTheDmzPage(wizard, dmz);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(E2eOnPage(wizard, "Eth_MacChoice"));
  wizard.Shot("mac-choice");
  ASSERT_TRUE(wizard.ChooseMenuItem("PC"));
}

// From the route list with what it holds: the login, the DMZ page, the PC's MAC for the WAN port;
// then the chain runs the set-up and the check.
void EnterLoginAndCloneThePcMac(E2eWizard& wizard, bool dmz = false) {
  EnterTheLogin(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  LeaveTheDmzAndCloneThePcMac(wizard, dmz);
}

void ExpectNoSecretIn(E2eWizard& wizard, const QString& file) {
  const std::string text = wizard.ReadFile(file);
  EXPECT_FALSE(text.empty()) << file.toStdString();
  for (const char* secret : {"Pa55-word", "6381"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << file.toStdString();
}

// What the device receives, in this order, from the link check to the Internet check.
const std::vector<std::string> kSetUpLines = {
    // the link and the MAC the WAN port clones
    "wan link", "wan link", "wan clone ?", "wan clone ?",
    // the PC's MAC written and the WAN restarted
    std::string("wan clone ") + kPcMacDigits, "wan restart",
    // the set-up: the cable, the routes cleared, the WAN on DHCP to learn the provider's gateway
    "wan link", "ip route flush static", "ip dns auto", "wan ip dhcp", "wan restart",
    "wan dhcp status", "wan dhcp status", "wan dhcp status", "ip route show", "ip route show",
    // the script: addresses, both routes through the learned gateway, the PPTP connection
    "wan ip dhcp", "ip dns auto", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
    "ip route add 172.16.0.0 255.240.0.0 10.20.30.1",
    "wan proto pptp dhcp server url vpn.example.invalid user alice password Pa55-word auth 4 "
    "mppe 0",
    "ip nat on", "sys reload",
    // the check: the cable and the state of the WAN protocol
    "wan link", "wan state"};

TEST_F(EthernetInternet, APptpTariffWithTwoRoutesIsWrittenAndChecked) {
  E2eWalk walk(kModel, PcWithKnownMac());
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EXPECT_EQ(E2eListedRoutes(wizard), (std::vector<std::string>{"10.0.0.0/255.0.0.0"}))
        << "the tariff's route";
    wizard.Shot("routes");

    // A route typed with host bits is refused and comes back as typed.
    ASSERT_TRUE(ClickButton(wizard, "Добавить"));
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_Route"));
    TypeRoute(wizard, "172.16.5.1", "255.240.0.0");
    ASSERT_TRUE(wizard.Press("OK"));
    const QString refused =
        QString::fromUtf8("Маршрут 172.16.5.1 не соответствует маске 255.240.0.0!");
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("Eth_Route") && E2ePageShowsLabel(wizard, refused);
    })) << "the screen shows "
        << wizard.PageName();
    wizard.Shot("route-refused");
    QString typed;
    ASSERT_NE(AddressEdit(wizard, "edWAN_SROUTE_IP"), nullptr);
    AddressEdit(wizard, "edWAN_SROUTE_IP")->GetText(typed);
    EXPECT_EQ(typed.toStdString(), "172.16.5.1");

    // The network address of the same route is taken and listed second.
    TypeRoute(wizard, "172.16.0.0", "255.240.0.0");
    ASSERT_TRUE(wizard.Press("OK"));
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouteList"));
    EXPECT_EQ(E2eListedRoutes(wizard),
              (std::vector<std::string>{"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"}));
    wizard.Shot("routes-two");

    EnterLoginAndCloneThePcMac(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_InternetConnectionSuccess", kChainMs));
    wizard.Shot("result");
    E2eExpectPageSays(
        wizard, {"Интернет работает", "VRX724W EE", "автоматически", "vpn.example.invalid", "alice",
                 "10.0.0.0/255.0.0.0, 172.16.0.0/255.240.0.0", "включён"});
    const QString page = wizard.Main().Browser()->toPlainText();
    EXPECT_FALSE(page.contains(QString::fromUtf8("командой"))) << "no console line on the page";
    EXPECT_TRUE(page.contains(kPcMac, Qt::CaseInsensitive))
        << "the cloned MAC on the result page, in the form the MAC page asks for:\n"
        << page.toStdString();

    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterType>WAN</MasterType>"), std::string::npos) << stat;
    EXPECT_NE(stat.find("<MasterSuccess>1</MasterSuccess>"), std::string::npos) << stat;
    ExpectNoSecretIn(wizard, "LOG.TXT");
    ExpectNoSecretIn(wizard, "html/tmp.htm");
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()))
        << "the exit is marked clean";
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kSetUpLines), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "ip route flush static"), 1) << E2eListing(lines);
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's changes are rolled back at exit";
}

// The sample router's profile with a static route of its own in its routing table, written to
// `dir`; the path.
std::string ProfileWithOwnRoute(const QTemporaryDir& dir) {
  std::string profile = netlab::ReadWholeFile(E2eDevice::ModelProfile(kModel));
  const std::size_t vars = profile.find("[vars]\n");
  EXPECT_NE(vars, std::string::npos) << "the sample profile holds the device's variables";
  if (vars == std::string::npos) return {};
  profile.insert(vars + 7,
                 "routes = \"\\r\\n10.9.0.0        192.168.1.254   255.255.0.0     UG    br0\"\n");
  const std::string path = dir.filePath("router-with-a-route.profile").toStdString();
  std::ofstream(path) << profile;
  return path;
}

// A router that holds a static route of its own: a page names it before the set-up, which has
// not touched the routes yet; on NEXT the set-up replaces it, and the result page names it as
// removed beside the tariff's route written.
TEST_F(EthernetInternet, TheRoutersOwnRouteIsNamedBeforeItIsReplaced) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  E2eWalk walk(E2eWalk::Profile{ProfileWithOwnRoute(dir)}, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndCloneThePcMac(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouterRoutes", kChainMs));
    E2eExpectPageSays(wizard, {"10.9.0.0/255.255.0.0 через 192.168.1.254", "Далее", "Меню"});
    wizard.Shot("router-routes");
    EXPECT_EQ(E2eCount(walk.device.Lines(), "ip route flush static"), 0)
        << "nothing cleared before the page";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_InternetConnectionSuccess", kChainMs));
    wizard.Shot("result");
    E2eExpectPageSays(wizard, {"10.0.0.0/255.0.0.0",
                               "прежние удалены: 10.9.0.0/255.255.0.0 через 192.168.1.254"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "ip route flush static"), 1) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip route show", "ip route flush static",
                                      "ip route add 10.0.0.0 255.0.0.0 10.20.30.1"}),
            "")
      << E2eListing(lines);
}

// The router's own route was removed and the connection is being written when the user stops:
// the set-up ends whole, the last words name the route removed beside the connection, and the way
// back no longer offers the page that said the routes were untouched.
TEST_F(EthernetInternet, AStopAfterTheRoutesWereRemovedNamesThemAndLeadsPastTheirPage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string held =
      E2eProfileHolding(ProfileWithOwnRoute(dir), "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                        kE2eHold, dir.filePath("held.profile").toStdString());
  ASSERT_FALSE(held.empty());
  E2eWalk walk(E2eWalk::Profile{held}, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndCloneThePcMac(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouterRoutes", kChainMs));
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton,
                     [&] { return walk.device.Holding(kE2eHold); });
    ASSERT_TRUE(wizard.Next());
    // The write under way asks first; once answered, the device lets the line go.
    EXPECT_TRUE(E2eWaitUntil([&] { return !user.Question().isEmpty(); }, kChainMs));
    walk.device.Release(kE2eHold);
    ASSERT_TRUE(E2eStoppedChainEnded(wizard)) << wizard.ReadFile("LOG.TXT");
    const std::string words = wizard.Main().StopNote()->text().toStdString();
    EXPECT_NE(words.find("удалены: 10.9.0.0/255.255.0.0 через 192.168.1.254"), std::string::npos)
        << words;
    EXPECT_NE(words.find("подключение к Интернету записано"), std::string::npos) << words;
    wizard.Shot("stopped");
    wizard.Main().StopBackButton()->click();
    ASSERT_TRUE(E2eWaitUntil([&] { return !wizard.PageName().empty(); }));
    EXPECT_NE(wizard.PageName(), "Eth_RouterRoutes")
        << "the page that said the routes were untouched is not shown again";
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip route show", "ip route flush static",
                                      "ip route add 10.0.0.0 255.0.0.0 10.20.30.1"}),
            "")
      << E2eListing(lines);
}

// A tariff with a fixed WAN address and its own DNS server: the address page shows the tariff's
// DNS server, takes the address, mask and gateway the user types, and the set-up writes them as
// the WAN port's static address with that DNS server.
TEST_F(EthernetInternet, AFixedAddressTariffWritesTheTypedWanAddress) {
  E2eWalk walk(kModel, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    wizard.SetSetting("XML", "ProviderFile", "provider-business.xml");
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheRouteList(wizard, "Example Business", "Фиксированный адрес");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(E2eListedRoutes(wizard).empty()) << "the tariff names no routes";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_WanIp"));
    CEditIPAddr* address = AddressEdit(wizard, "edIP");
    CEditIPAddr* mask = AddressEdit(wizard, "edMASK");
    CEditIPAddr* gate = AddressEdit(wizard, "edGATE");
    CEditIPAddr* dns = AddressEdit(wizard, "edDNS1");
    ASSERT_TRUE(address && mask && gate && dns) << "the address page's fields";
    QString shown;
    dns->GetText(shown);
    EXPECT_EQ(shown.toStdString(), "198.51.100.53") << "the tariff's DNS server";
    address->SetText("203.0.113.10");
    mask->SetText("255.255.255.248");
    gate->SetText("203.0.113.9");
    wizard.Shot("wan-ip");
    ASSERT_TRUE(wizard.Next());
    LeaveTheDmzAndCloneThePcMac(wizard, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_InternetConnectionSuccess", kChainMs));
    wizard.Shot("result-fixed-address");
    E2eExpectPageSays(wizard, {"Интернет работает", "203.0.113.10"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip dns static 198.51.100.53 ",
                                      "wan proto ipoe static 203.0.113.10 255.255.255.248 "
                                      "203.0.113.9",
                                      "sys reload"}),
            "")
      << E2eListing(lines);
}

// The DMZ asked for on its page reaches the device for the PC's own address in the lab, and the
// result page says so.
TEST_F(EthernetInternet, TheDmzAskedForIsWrittenForThePcAndNamedOnTheResultPage) {
  E2eWalk walk(kModel, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndCloneThePcMac(wizard, true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_InternetConnectionSuccess", kChainMs));
    wizard.Shot("result-dmz");
    E2eExpectPageSays(wizard, {"Интернет работает", "DMZ", "включена для компьютера 192.168.1.2"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip nat on", "ip dmz host 192.168.1.2", "sys reload"}), "")
      << E2eListing(lines);
}

// Without a host that answers the check's pings the connection is written all the same and the
// check says the Internet does not answer; the usage report says so too.
TEST_F(EthernetInternet, WithoutAnAnsweringTestHostTheCheckSaysTheInternetDoesNotAnswer) {
  E2eWalk walk(kModel, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndCloneThePcMac(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_NoInternet", kChainMs));
    wizard.Shot("no-internet");
    E2eExpectPageSays(wizard, {"Интернет не отвечает", "VRX724W EE"});
    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterSuccess>0</MasterSuccess>"), std::string::npos) << stat;
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip route add 10.0.0.0 255.0.0.0 10.20.30.1", "sys reload",
                                      "wan link", "wan state"}),
            "")
      << E2eListing(lines);
}

// The same device with no cable in its WAN port: the link check finds it down, so nothing is
// cloned, and the set-up stops at its own cable check, before any route is cleared.
TEST_F(EthernetInternet, AnUnpluggedWanCableStopsBeforeAnyRouteIsCleared) {
  NetLab lab(PcWithKnownMac());
  std::string profile = netlab::ReadWholeFile(E2eDevice::ModelProfile(kModel));
  const std::string plugged = "wan-cable = up";
  ASSERT_NE(profile.find(plugged), std::string::npos);
  profile.replace(profile.find(plugged), plugged.size(), "wan-cable = down");
  const std::string unplugged = lab.WorkDirectory() + "/vrx724w-unplugged.profile";
  std::ofstream(unplugged) << profile;
  E2eDevice device(lab, unplugged);
  const std::string before = E2ePcState(lab);
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndPassTheDmzPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_CableNotConnected", kChainMs));
    wizard.Shot("cable");
    E2eExpectPageSays(wizard, {"Кабель провайдера не подключён", "VRX724W EE"});
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eCount(lines, "ip route flush static"), 0) << E2eListing(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.rfind("ip route add", 0) == 0 ||
                                   line.rfind("wan proto", 0) == 0 ||
                                   (line.rfind("wan clone ", 0) == 0 && line != "wan clone ?");
                          }),
            0)
      << "nothing is written: " << E2eListing(lines);
  // The link check's two questions and the set-up's own; the Internet check never ran, so the
  // cable page came from the set-up.
  EXPECT_EQ(E2eCount(lines, "wan link"), 3) << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wan state"), 0) << E2eListing(lines);
  EXPECT_EQ(E2ePcState(lab), before);
}

// A route of the list is edited: the route page shows it, and the list takes it back changed in
// its place.
TEST_F(EthernetInternet, AListedRouteIsEditedInItsPlace) {
  E2eWalk walk(kModel, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    ASSERT_EQ(E2eListedRoutes(wizard), (std::vector<std::string>{"10.0.0.0/255.0.0.0"}));
    ASSERT_TRUE(ClickButton(wizard, "Изменить"));
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_Route"));
    QString shown;
    ASSERT_NE(AddressEdit(wizard, "edWAN_SROUTE_IP"), nullptr);
    AddressEdit(wizard, "edWAN_SROUTE_IP")->GetText(shown);
    EXPECT_EQ(shown.toStdString(), "10.0.0.0") << "the route being edited";
    TypeRoute(wizard, "10.0.0.0", "255.255.0.0");
    wizard.Shot("route-edited");
    ASSERT_TRUE(wizard.Press("OK"));
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouteList"));
    EXPECT_EQ(E2eListedRoutes(wizard), (std::vector<std::string>{"10.0.0.0/255.255.0.0"}));
    wizard.Exit();
  });
}

// Each way to give the WAN port its MAC, as the MAC page offers it: typed by hand, the device's
// factory MAC, or (on a router that clones one already) the MAC it clones now.
struct MacCase {
  const char* name;
  const char* cloned;    // the MAC the router clones at the start; "": none
  int32_t choicePage;    // the menu of the choices
  const char* menuLine;  // the line chosen
};

void PrintTo(const MacCase& c, std::ostream* os) { *os << c.name; }

class WanMac : public EthernetInternet, public ::testing::WithParamInterface<MacCase> {};

TEST_P(WanMac, TheChosenMacLeadsOnToTheSetUp) {
  const MacCase& c = GetParam();
  NetLab lab(PcWithKnownMac());
  std::string profile = E2eDevice::ModelProfile(kModel);
  if (*c.cloned) {
    std::string text = netlab::ReadWholeFile(profile);
    const std::string none = "clone-mac = 000000000000";
    const auto at = text.find(none);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, none.size(), std::string("clone-mac = ") + c.cloned);
    profile = lab.WorkDirectory() + "/vrx724w-cloning.profile";
    std::ofstream(profile) << text;
  }
  E2eDevice device(lab, profile);
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheRouteList(wizard);
    if (HasFatalFailure()) return;
    EnterLoginAndPassTheDmzPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.WaitForPage(c.choicePage)) << "the screen shows " << wizard.PageName();
    wizard.Shot("mac-choice");
    ASSERT_TRUE(wizard.ChooseMenuItem(c.menuLine));
    if (std::string(c.menuLine) == "Manual") {
      ASSERT_TRUE(E2eOnPage(wizard, "Eth_MacManual"));
      const char* parts[] = {"00", "1A", "2B", "3C", "4D", "60"};
      for (int i = 0; i < 6; ++i) wizard.Fill(QString("edM%1").arg(i + 1), parts[i]);
      wizard.Shot("mac-typed");
      ASSERT_TRUE(wizard.Next());
    }
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_NoInternet", kChainMs))
        << "the set-up and the check follow; the screen shows " << wizard.PageName();
    wizard.Exit();

    const std::vector<std::string> lines = device.Lines();
    if (std::string(c.menuLine) == "Manual") {
      EXPECT_EQ(E2eMissingInOrder(lines, {"wan clone 001A2B3C4D60", "wan restart"}), "")
          << E2eListing(lines);
    }
    EXPECT_EQ(E2eMissingInOrder(lines, {"ip route flush static", "sys reload"}), "")
        << E2eListing(lines);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WanMac,
    ::testing::Values(MacCase{"Manual", "", E2eStep("Eth_MacChoice"), "Manual"},
                      MacCase{"Factory", "", E2eStep("Eth_MacChoice"), "Factory"},
                      MacCase{"Current", "001A2B3C4D5E", E2eStep("Eth_MacChoiceCurrent"),
                              "Current"}),
    [](const auto& info) { return std::string(info.param.name); });

// BACK on the pages after the login walks back one shown page at a time: from the MAC typed by
// hand to the MAC menu, from the menu to the DMZ page, and from the DMZ page to the page the user
// filled before it (the login of a PPTP tariff, the WAN address of a fixed-address one), never
// over it to the route list.
struct BackCase {
  const char* name;
  const char* providerFile;  // "": the sample file
  const char* provider;
  const char* tariff;
  int32_t pageBeforeDmz;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackStep : public EthernetInternet, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackStep, BackReturnsToThePageShownBefore) {
  const BackCase& c = GetParam();
  E2eWalk walk(kModel, PcWithKnownMac());
  walk.Run([&](E2eWizard& wizard) {
    if (*c.providerFile) wizard.SetSetting("XML", "ProviderFile", c.providerFile);
    WalkToTheRouteList(wizard, c.provider, c.tariff);
    if (HasFatalFailure()) return;
    if (c.pageBeforeDmz == E2eStep("Eth_LoginPassword")) {
      EnterTheLogin(wizard);
    } else {
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(E2eOnPage(wizard, "Eth_WanIp"));
      CEditIPAddr* address = AddressEdit(wizard, "edIP");
      CEditIPAddr* mask = AddressEdit(wizard, "edMASK");
      CEditIPAddr* gate = AddressEdit(wizard, "edGATE");
      ASSERT_TRUE(address && mask && gate) << "the address page's fields";
      address->SetText("203.0.113.10");
      mask->SetText("255.255.255.248");
      gate->SetText("203.0.113.9");
      ASSERT_TRUE(wizard.Next());
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_Dmz"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_MacChoice"));
    ASSERT_TRUE(wizard.ChooseMenuItem("Manual"));
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_MacManual"));

    const int32_t backs[] = {E2eStep("Eth_MacChoice"), E2eStep("Eth_Dmz"), c.pageBeforeDmz};
    for (const int32_t expected : backs) {
      ASSERT_TRUE(wizard.Press("BACK"));
      ASSERT_TRUE(wizard.WaitForPage(expected))
          << "BACK should show page " << expected << "; the screen shows " << wizard.PageName();
    }
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "sys reload"), lines.end())
      << "going back writes nothing\n"
      << E2eListing(lines);
}

INSTANTIATE_TEST_SUITE_P(Pages, BackStep,
                         ::testing::Values(BackCase{"Login", "", "Example ISP", "Ethernet",
                                                    E2eStep("Eth_LoginPassword")},
                                           BackCase{"FixedAddress", "provider-business.xml",
                                                    "Example Business", "Фиксированный адрес",
                                                    E2eStep("Eth_WanIp")}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ethernet_internet_walk
