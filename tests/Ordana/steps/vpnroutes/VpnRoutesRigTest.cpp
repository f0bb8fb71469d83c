// The VPN tariff's set-up against the sample R-5300: in the network lab the device (the devsim
// program in the device namespace at 192.168.1.1) gets the provider's routes through the gateway
// behind its WAN address, the PC namespace gets them through the device, and the sample's
// stand-in utility records how it was run. On loopback, the paths that write nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>
#include <net/if.h>

#include <QLabel>

#include "Ordana/device/search/PcRoutes.h"
#include "Ordana/engine/PcRouteResult.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TemplateValues.h"
#include "Platform/netcfg/NetlinkRoute.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/netlab/NetLab.h"

namespace {

using netlab::NetLab;
using netlab::ReadWholeFile;

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5300";
const std::vector<std::string> kOutcomes = {"Skip", "DeviceNotResponse", "GetGateError",
                                            "SetupFinished"};
// The scenario's list: its own outcomes and the two it adds, a refused server going back to its
// page and a utility that did not run.
const std::vector<std::string> kScenarioOutcomes = {
    "Skip", "DeviceNotResponse", "GetGateError", "SetupFinished", "ServerRefused", "VpnNotSetUp"};

// The sample's console with its WAN interface's reply replaced.
devsim::DeviceProfile WithWanReply(const std::string& reply) {
  std::string text =
      ReadWholeFile(std::string(build_paths::kDevsimModelProfileDir) + "/" + kModel + ".profile");
  const std::string sample = "reply = inet 10.5.6.7, netmask 255.0.0.0";
  const std::size_t at = text.find(sample);
  if (at == std::string::npos) throw std::runtime_error("the sample's WAN reply changed");
  text.replace(at, text.find('\n', at) - at, "reply = " + reply);
  return devsim::DeviceProfile::Parse(text);
}

struct VpnRig : OwnModelRig {
  explicit VpnRig(bool startDevice, devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(
            SampleModel{kModel}, std::move(profile),
            {.providers = true, .kestrum = true, .programLog = true, .startDevice = startDevice}) {
    QFile::copy(QString(build_paths::kProgramDir) + "/vpn-dial", rig.ProgramDir() + "vpn-dial");
    // The sample's VPN tariff.
    TXMLProvider& tariff = *providers;
    tariff.RunUtil = "vpn-dial";
    tariff.RunUtilParams = R"(pptp dial now "")";
    tariff.StaticRouters = {"10.0.0.0 / 8", "172.16.0.0/12"};
    tariff.Subnets = {"10.5.0.0/16"};
    tariff.VpnServer = "vpn.example.net";
    State().WanVpn.Login = "bob";
    State().WanVpn.Password = "Vpn-s3cret";
    rig.Services().pc.addRoute = AddPcRouteForSteps;
    rig.Services().runProgramWithInput = RunAndWaitWithInput;
  }
  std::string Record() const {
    return ReadWholeFile((rig.ProgramDir() + "vpn-dial.record").toStdString());
  }
};

// The command lines in a devsim journal, in order; the session's keep-alive left out.
std::vector<std::string> JournalLines(const std::string& journal) {
  std::vector<std::string> lines;
  const std::regex line(R"re(#\d+ "([^"]*)\\r")re");
  for (auto it = std::sregex_iterator(journal.begin(), journal.end(), line);
       it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "blank command") lines.push_back((*it)[1]);
  return lines;
}

// The step's own lines from the WAN query on (the menu's way to the prompt and the keep-alive
// left out).
std::vector<std::string> StepLines(std::vector<std::string> lines) {
  std::erase(lines, std::string("blank command"));
  const auto from = std::find(lines.begin(), lines.end(), "ip ifconf wanif0");
  return {from, lines.end()};
}

std::optional<platform::netcfg::RouteInfo> PcRouteTo(const std::string& network, unsigned prefix) {
  platform::netcfg::NetlinkRoute netlink;
  auto routes = netlink.Routes();
  if (!routes) return std::nullopt;
  for (const auto& route : routes.value())
    if (route.destination.ToString() == network && route.prefixLength == prefix) return route;
  return std::nullopt;
}

class VpnTariffInLab : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
  // Starts the sample R-5300 at 192.168.1.1 in the device namespace.
  void StartRouter(NetLab& lab) {
    journal_ = lab.WorkDirectory() + "/journal.txt";
    const std::string log = lab.WorkDirectory() + "/devsim.log";
    lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                       std::string(build_paths::kDevsimModelProfileDir) + "/R-5300.profile",
                       "--journal", journal_},
                      {}, log);
    ASSERT_TRUE(netlab::WaitForFileText(log, "listening", std::chrono::seconds(10)))
        << ReadWholeFile(log);
  }
  std::string journal_;
};

TEST_F(VpnTariffInLab, RoutesTheProviderNetworksOnDeviceAndPcAndStartsTheUtility) {
  NetLab lab;
  StartRouter(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        VpnRig router(false);
        router.device.IP = "192.168.1.1";
        // A line that is not a network between the two: skipped, its number kept.
        router.providers->StaticRouters = {"10.0.0.0 / 8", "10.1.2.3/8", "172.16.0.0/12"};
        const StepRun run = router.Run("sa_util", kOutcomes);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, std::optional<std::string>("SetupFinished"));
        EXPECT_EQ(run.waits.front(), 10000) << "the device is given time first";

        for (const auto& [network, prefix] : {std::pair{"10.0.0.0", 8u}, {"172.16.0.0", 12u}}) {
          const auto route = PcRouteTo(network, prefix);
          ASSERT_TRUE(route) << network;
          EXPECT_EQ(route->gateway.ToString(), "192.168.1.1");
          EXPECT_EQ(route->metric, 1u);
        }
        EXPECT_FALSE(PcRouteTo("10.1.2.3", 8));
        EXPECT_FALSE(PcRouteTo("10.0.0.0", 8) && PcRouteTo("10.1.0.0", 8));

        EXPECT_EQ(router.Record(),
                  "arg:pptp\narg:dial\narg:now\narg:\narg:vpn.example.net\narg:bob\n"
                  "input:Vpn-s3cret\n");
        const std::string log = router.LogText();
        EXPECT_EQ(log.find("Vpn-s3cret"), std::string::npos) << log;
        EXPECT_NE(log.find("Route line 2 skipped"), std::string::npos) << log;
        // Nothing manages the lab's adapter: the log and the result page say the routes last
        // until the PC restarts.
        EXPECT_NE(log.find("The PC route 10.0.0.0/8 via 192.168.1.1 is added; nothing manages "
                           "the adapter, so it lasts until the PC restarts"),
                  std::string::npos)
            << log;
        const auto& results = VpnPcRouteResults();
        ASSERT_EQ(results.size(), 2u);
        for (const PcRouteResult& result : results)
          EXPECT_EQ(result.kept, PcRouteResult::Kept::UntilRestart) << result.route;
        const QString page = FillTemplate(router.State(), "PC_ROUTES", TemplateSources{});
        for (const char* route :
             {"10.0.0.0/8 через 192.168.1.1", "172.16.0.0/12 через 192.168.1.1"})
          EXPECT_TRUE(page.contains(QString::fromUtf8(route) + ": добавлен")) << page.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf8("действует до перезагрузки компьютера")))
            << page.toStdString();
      },
      std::chrono::seconds(90)));

  const std::vector<std::string> lines = JournalLines(ReadWholeFile(journal_));
  const std::vector<std::string> expected = {
      "ip ifconf wanif0",       "ip ro addrom index 1",
      "ip ro addrom name STR1", "ip ro addrom set 10.0.0.0/8 10.5.0.1 1",
      "ip ro addrom save",      "ip ro addrom index 3",
      "ip ro addrom name STR3", "ip ro addrom set 172.16.0.0/12 10.5.0.1 1",
      "ip ro addrom save",      "exit"};
  auto from = std::find(lines.begin(), lines.end(), expected.front());
  ASSERT_NE(from, lines.end()) << ReadWholeFile(journal_);
  EXPECT_EQ(std::vector<std::string>(from, std::min(from + expected.size(), lines.end())),
            expected);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("ip ro addrom set"); }),
            2);
}

// Without a subnet line of the WAN address's network the gateway is its own ".1".
TEST_F(VpnTariffInLab, WithoutASubnetOfTheWanTheGatewayEndsInDotOne) {
  NetLab lab;
  StartRouter(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        VpnRig router(false);
        router.device.IP = "192.168.1.1";
        router.providers->Subnets = {"172.16.0.0/12"};
        router.providers->StaticRouters = {"10.0.0.0/8"};
        const StepRun run = router.Run("sa_util", kOutcomes);
        EXPECT_EQ(run.outcome, std::optional<std::string>("SetupFinished"));
        EXPECT_TRUE(PcRouteTo("10.0.0.0", 8));
      },
      std::chrono::seconds(90)));
  EXPECT_NE(ReadWholeFile(journal_).find("ip ro addrom set 10.0.0.0/8 10.5.6.1 1"),
            std::string::npos)
      << ReadWholeFile(journal_);
}

// The route service alone: routes through the device's address, a second add of the same route
// is no failure, and what is no network of its prefix or has no way there is refused with why.
TEST_F(VpnTariffInLab, ThePcRouteServiceAddsThroughNetlinkAndRefusesBadRoutes) {
  NetLab lab;
  EXPECT_TRUE(lab.InPc([] {
    for (int i = 0; i < 2; ++i) {
      const PcRouteResult added = AddPcRoute({"10.0.0.0", 8, "192.168.1.1", 1});
      EXPECT_EQ(added.kept, PcRouteResult::Kept::UntilRestart) << added.error;
      EXPECT_EQ(added.error, "");
    }
    const auto route = PcRouteTo("10.0.0.0", 8);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->gateway.ToString(), "192.168.1.1");
    EXPECT_EQ(route->metric, 1u);
    for (const PcRoute& bad :
         {PcRoute{"10.1.2.3", 8, "192.168.1.1", 1}, PcRoute{"10.0.0.0", 33, "192.168.1.1", 1},
          PcRoute{"ten", 8, "192.168.1.1", 1}, PcRoute{"10.0.0.0", 8, "gateway", 1},
          PcRoute{"172.16.0.0", 12, "192.168.77.1", 1}})
      EXPECT_NE(AddPcRoute(bad).error, "") << bad.network << " via " << bad.gateway;
    EXPECT_FALSE(PcRouteTo("172.16.0.0", 12));
  }));
}

// A route the PC already has to a provider network, through another adapter, is the user's:
// the set-up keeps it exactly as it was, and the log and the result page name it.
TEST_F(VpnTariffInLab, TheUsersOwnRouteToAProviderNetworkIsKept) {
  NetLab lab;
  lab.AddLinkPair("other0", "otherd0", true);
  lab.IpInPc({"address", "add", "172.31.0.2/24", "dev", "other0"});
  lab.IpInPc({"route", "add", "10.0.0.0/8", "via", "172.31.0.1", "dev", "other0", "metric", "1"});
  StartRouter(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        VpnRig router(false);
        router.device.IP = "192.168.1.1";
        const StepRun run = router.Run("sa_util", kOutcomes);
        EXPECT_EQ(run.outcome, std::optional<std::string>("SetupFinished"));
        const auto users = PcRouteTo("10.0.0.0", 8);
        ASSERT_TRUE(users);
        EXPECT_EQ(users->gateway.ToString(), "172.31.0.1");
        EXPECT_EQ(users->metric, 1u);
        const auto added = PcRouteTo("172.16.0.0", 12);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->gateway.ToString(), "192.168.1.1");

        const std::string log = router.LogText();
        EXPECT_NE(log.find("The PC has its own route to 10.0.0.0/8 (10.0.0.0/8 via 172.31.0.1 dev "
                           "other0 metric 1): kept as it is"),
                  std::string::npos)
            << log;
        const QString page = FillTemplate(router.State(), "PC_ROUTES", TemplateSources{});
        EXPECT_TRUE(page.contains(QString::fromUtf8(
            "10.0.0.0/8: на компьютере уже есть свой маршрут к этой сети (10.0.0.0/8 via "
            "172.31.0.1 dev other0 metric 1)")))
            << page.toStdString();
      },
      std::chrono::seconds(90)));
}

// The device search's rollback takes back the address it gave the adapter; with the adapter's
// last address the kernel drops every route through it. A route the wizard keeps is put back
// after the rollback; one the user put in its place meanwhile stays.
TEST_F(VpnTariffInLab, AKeptRouteOutlivesTheRollbackOfTheSearchsAddress) {
  NetLab lab(netlab::LabOptions{.pcAddress = ""});
  EXPECT_TRUE(lab.InPc([] {
    platform::netcfg::NetlinkRoute netlink;
    const int pc = static_cast<int>(if_nametoindex("pc0"));
    const auto searchAddress = *platform::net::Ipv4Address::Parse("192.168.1.77");
    ASSERT_TRUE(netlink.AddAddress(pc, searchAddress, 24, 0xffffffffu, false, "pc0:rl"));
    EXPECT_EQ(AddPcRoute({"10.0.0.0", 8, "192.168.1.1", 1}).kept,
              PcRouteResult::Kept::UntilRestart);
    EXPECT_EQ(AddPcRoute({"172.16.0.0", 12, "192.168.1.1", 1}).kept,
              PcRouteResult::Kept::UntilRestart);
    ASSERT_TRUE(netlink.DeleteAddress(pc, searchAddress, 24, "pc0:rl"));
    ASSERT_FALSE(PcRouteTo("10.0.0.0", 8)) << "the kernel kept the route without the address";
    // The user's own route to one of the networks, after the wizard's went.
    platform::netcfg::RouteInfo users;
    users.destination = *platform::net::Ipv4Address::Parse("172.16.0.0");
    users.prefixLength = 12;
    users.outIndex = pc;
    users.metric = 7;
    ASSERT_TRUE(netlink.AddRoute(users));

    const std::vector<std::string> lines = PutBackKeptPcRoutes();
    const auto route = PcRouteTo("10.0.0.0", 8);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->gateway.ToString(), "192.168.1.1");
    EXPECT_EQ(route->outIndex, pc);
    EXPECT_EQ(route->metric, 1u);
    const auto kept = PcRouteTo("172.16.0.0", 12);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->metric, 7u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("172.16.0.0/12 via 192.168.1.1 metric 1 could not be put back: the PC "
                            "has a route of its own"),
              std::string::npos)
        << lines[0];
  }));
}

// Paths that touch nothing: on loopback, the device sees no line and no program runs.
TEST(VpnTariffUtility, AServerThatIsNoHostNameStopsBeforeAnythingIsWritten) {
  VpnRig router(true);
  router.providers->VpnServer = "vpn.example.net -o /tmp/x";
  const StepRun run = router.Run("sa_util", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Skip"));
  EXPECT_TRUE(router.console->Journal().Received().empty());
  EXPECT_EQ(router.Record(), "");
  EXPECT_NE(router.LogText().find("neither a host name"), std::string::npos);
}

// A tariff whose parameters name the server asks for none and runs with them as they stand: no
// server is added, whatever the server page held.
TEST(VpnTariffUtility, ATariffNamingItsServerRunsWithItsOwnParameters) {
  for (const char* typed : {"", "typed.example.net"}) {
    VpnRig router(true);
    router.providers->StaticRouters = {};
    router.providers->RunUtilParams = "pptp dial now vpn.isp.example";
    router.providers->VpnServer = typed;
    const StepRun run = router.Run("sa_util", kScenarioOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("SetupFinished")) << typed;
    EXPECT_EQ(router.Record(),
              "arg:pptp\narg:dial\narg:now\narg:vpn.isp.example\narg:bob\ninput:Vpn-s3cret\n")
        << typed;
  }
}

// A typed server the utility cannot take goes back to the server page, which says why; nothing
// reaches the device and no program runs. A server the page held and the set-up took shows no
// such note.
TEST(VpnTariffUtility, ARefusedServerGoesBackToItsPageWithANote) {
  const QString refusal = BuiltInText(addedtexts::kVpnServerRefused);
  for (const char* server : {"vpn.example.net.", "vpn_1.example.net", "vpn.example.net:1723",
                             "vpn.example.net -o /tmp/x"}) {
    VpnRig router(true);
    router.providers->VpnServer = server;
    const StepRun run = router.Run("sa_util", kScenarioOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("ServerRefused")) << server;
    EXPECT_TRUE(router.console->Journal().Received().empty()) << server;
    EXPECT_EQ(router.Record(), "") << server;

    const StepRun page = router.Run("s_vpn", {"NEXT"});
    ASSERT_EQ(page.error, "");
    ASSERT_TRUE(router.rig.Pages().Notes().NoteLabel);
    EXPECT_TRUE(router.rig.Pages().Notes().NoteLabel->text().contains(refusal)) << server;
  }
  VpnRig taken(true);
  ASSERT_EQ(taken.Run("s_vpn", {"NEXT"}).error, "");
  ASSERT_TRUE(taken.rig.Pages().Notes().NoteLabel);
  EXPECT_FALSE(taken.rig.Pages().Notes().NoteLabel->text().contains(refusal));
}

// A utility that cannot be started, or cannot be run as the tariff names it, leads to the page
// that says the VPN is not set up, never to the one that says the connection is.
TEST(VpnTariffUtility, AUtilityThatDoesNotRunIsNoSetUp) {
  const struct {
    const char* program;
    const char* password;
  } cases[] = {
      {"no-such-dial", "Vpn-s3cret"}, {"../vpn-dial", "Vpn-s3cret"}, {"vpn-dial", "two\nlines"}};
  for (const auto& c : cases) {
    VpnRig router(true);
    router.providers->StaticRouters = {};
    router.providers->RunUtil = c.program;
    router.State().WanVpn.Password = c.password;
    const StepRun run = router.Run("sa_util", kScenarioOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("VpnNotSetUp")) << c.program;
    EXPECT_EQ(router.Record(), "") << c.program;
  }
}

TEST(VpnTariffUtility, WithoutRoutesOnlyTheUtilityRuns) {
  VpnRig router(true);
  router.providers->StaticRouters = {};
  router.providers->RunUtilParams = "pppoe dial now";
  router.State().WanPppoe.Login = "";
  router.State().WanPppoe.Password = "Pppoe-s3cret";
  const StepRun run = router.Run("sa_util", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("SetupFinished"));
  EXPECT_EQ(router.Record(), "arg:pppoe\narg:dial\narg:now\narg:\ninput:Pppoe-s3cret\n");
  // The console is reached only for its idle time, never for routes.
  EXPECT_EQ(router.console->Journal().Received().find("ip ifconf"), std::string::npos);
  EXPECT_EQ(router.LogText().find("Pppoe-s3cret"), std::string::npos);
}

// A WAN interface that is not there, or a reply without an address, gives no gateway: the session
// is left with no route line sent and the utility is not run.
TEST(VpnTariffUtility, NoGatewayNoRouteNoUtility) {
  for (const char* reply : {"iface wanif0 not available", "inet , netmask"}) {
    VpnRig router(true, WithWanReply(reply));
    const StepRun run = router.Run("sa_util", kOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("GetGateError")) << reply;
    EXPECT_EQ(StepLines(router.LinesUpTo("exit")),
              (std::vector<std::string>{"ip ifconf wanif0", "exit"}));
    EXPECT_EQ(router.Record(), "");
  }
}

// The result page names where each route lasts, or why it is not there; without routes it says
// nothing.
TEST(VpnTariffUtility, TheResultPageSaysWhereEachPcRouteLasts) {
  VpnRig router(true);
  EXPECT_EQ(FillTemplate(router.State(), "PC_ROUTES", TemplateSources{}), QString());
  using Kept = PcRouteResult::Kept;
  const struct {
    Kept kept;
    const char* where;
    const char* error;
    const char* shown;
  } cases[] = {
      {Kept::Profile, "Wired <1>", "",
       "10.0.0.0/8 через 192.168.1.1: сохранён в профиле подключения NetworkManager «Wired "
       "&lt;1&gt;» и останется после перезагрузки."},
      {Kept::NetworkdDropIn, "/etc/systemd/network/10-pc.network.d/routelynx-route-10.0.0.0-8.conf",
       "",
       "10.0.0.0/8 через 192.168.1.1: сохранён в настройках systemd-networkd "
       "(/etc/systemd/network/10-pc.network.d/routelynx-route-10.0.0.0-8.conf) и останется после "
       "перезагрузки."},
      {Kept::UntilRestart, "", "",
       "10.0.0.0/8 через 192.168.1.1: добавлен, но сетевым адаптером не управляет ни "
       "NetworkManager, ни systemd-networkd, поэтому маршрут действует до перезагрузки "
       "компьютера."},
      {Kept::NotAdded, "", "no adapter of the PC is on the network of 192.168.1.1",
       "10.0.0.0/8 через 192.168.1.1: не добавлен (no adapter of the PC is on the network of "
       "192.168.1.1)."},
  };
  for (const auto& c : cases) {
    PcRouteResult result;
    result.kept = c.kept;
    result.route = "10.0.0.0/8";
    result.gateway = "192.168.1.1";
    result.where = c.where;
    result.error = c.error;
    VpnPcRouteResults() = {result};
    const QString page = FillTemplate(router.State(), "PC_ROUTES", TemplateSources{});
    EXPECT_TRUE(page.contains("<li>" + QString::fromUtf8(c.shown) + "</li>")) << page.toStdString();
  }
  VpnPcRouteResults().clear();
}

TEST(VpnTariffUtility, ATariffWithoutAUtilityIsSkipped) {
  VpnRig router(true);
  router.providers->RunUtil = "";
  const StepRun run = router.Run("sa_util", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Skip"));
  EXPECT_TRUE(router.console->Journal().Received().empty());
}

}  // namespace
