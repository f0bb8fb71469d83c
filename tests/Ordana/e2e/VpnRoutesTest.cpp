// The VPN tariff and the SALVANTO 4G's mode from the first page on, with the whole wizard in the
// lab's PC namespace and the simulated device at 192.168.1.1.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

// The sample R-5300 taking this account for its PPPoE line.
std::string RouterForAccount(const NetLab& lab, const std::string& login,
                             const std::string& password) {
  std::string text = netlab::ReadWholeFile(E2eDevice::ModelProfile("R-5300"));
  for (const auto& [from, to] :
       {std::pair{std::string("isp-user = alice"), "isp-user = " + login},
        {std::string("isp-password = Pa55-word"), "isp-password = " + password}}) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the sample's account changed");
    text.replace(at, from.size(), to);
  }
  const std::string file = lab.WorkDirectory() + "/router.profile";
  std::ofstream(file) << text;
  return file;
}

// The routes of the PC namespace's main table toward 192.168.1.1, as `ip` lists them.
std::string RoutesViaTheRouter(const NetLab& lab) {
  std::string found;
  std::istringstream lines(lab.IpInPc({"-4", "route", "show"}));
  for (std::string line; std::getline(lines, line);)
    if (line.find("via 192.168.1.1") != std::string::npos && line.rfind("default", 0) != 0)
      found += line + "\n";
  return found;
}

}  // namespace

TEST(RouterFamilies, AVpnTariffRoutesTheProviderNetworksAndStartsTheUtility) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  E2eDevice device(lab, RouterForAccount(lab, "bob", "Vpn-s3cret"));
  const std::string before = E2ePcState(lab);
  E2eRun(lab, [](E2eWizard& wizard) {
    E2eWalkToTheTariff(wizard, "VPN");
    E2eEnterLogin(wizard, "bob", "Vpn-s3cret");
    const int32_t kServerPage = E2eStep("VpnRoutes_Server"),
                  kDone = E2eStep("InternetConnectionSuccess");
    ASSERT_TRUE(wizard.WaitForPage(kServerPage, 240000))
        << "the screen shows " << wizard.PageName();
    wizard.Fill("edVPN", "vpn.example.net");
    wizard.Shot("vpn-server");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(wizard.WaitForPage(kDone, 120000)) << "the screen shows " << wizard.PageName();
    wizard.Shot("vpn-done");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "VpnRoutes_Util"), "InternetConnectionSuccess");
    EXPECT_EQ(wizard.ReadFile("vpn-dial.record"),
              "arg:pptp\narg:dial\narg:now\narg:\narg:vpn.example.net\narg:bob\n"
              "input:Vpn-s3cret\n")
        << wizard.ReadFile("LOG.TXT");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("Vpn-s3cret"), std::string::npos);
    wizard.Exit();
  });

  EXPECT_EQ(E2eMissingInOrder(device.Lines(),
                              {"ip ifconf wanif0", "ip ro addrom index 1", "ip ro addrom name STR1",
                               "ip ro addrom set 10.0.0.0/8 10.5.0.1 1", "ip ro addrom save",
                               "ip ro addrom index 2", "ip ro addrom name STR2",
                               "ip ro addrom set 172.16.0.0/12 10.5.0.1 1", "ip ro addrom save"}),
            "")
      << E2eListing(device.Lines());
  const std::string routes = RoutesViaTheRouter(lab);
  EXPECT_NE(routes.find("10.0.0.0/8 via 192.168.1.1 dev pc0 proto static metric 1"),
            std::string::npos)
      << routes;
  EXPECT_NE(routes.find("172.16.0.0/12 via 192.168.1.1 dev pc0 proto static metric 1"),
            std::string::npos)
      << routes;
  // The PC keeps the two routes the VPN needs, and nothing else changed.
  for (const char* route : {"10.0.0.0/8", "172.16.0.0/12"})
    lab.IpInPc({"route", "del", route, "via", "192.168.1.1"});
  EXPECT_EQ(E2ePcState(lab), before);
}

// The SALVANTO 4G's mode line asks before the switch: NEXT switches the router to the Ethernet
// router and a page says so before MENU leads back, MENU leaves it in its mode.
class Salvanto4gMode : public ::testing::TestWithParam<bool> {};

TEST_P(Salvanto4gMode, IsSwitchedToTheEthernetRouterOnlyWhenTheUserSaysSo) {
  NETLAB_REQUIRE_LAB();
  const bool agreed = GetParam();
  E2eWalk walk("SALVANTO 4G");
  walk.Run([agreed](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    ASSERT_TRUE(wizard.ChooseMenuItem("Mode")) << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(E2eOnPage(wizard, "Slv_ModeQuestion"));
    E2eExpectPageSays(wizard, {"режим Ethernet-маршрутизатора", "sys mode gateway"});
    wizard.Shot("mode-question");
    ASSERT_TRUE(agreed ? wizard.Next() : wizard.Menu());
    if (agreed) {
      ASSERT_TRUE(E2eOnPage(wizard, "Slv_ModeDone"));
      E2eExpectPageSays(wizard, {"Режим работы переключён", "SALVANTO 4G",
                                 "работает как Ethernet-маршрутизатор"});
      wizard.Shot("mode-done");
      ASSERT_TRUE(wizard.Menu());
    }
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "Slv_GetMode"), "Slv_ModeQuestion");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Slv_SetMode"), agreed ? 1 : 0);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  if (agreed)
    EXPECT_EQ(E2eMissingInOrder(lines, {"sys status", "sys mode gateway", "sys apply"}), "")
        << E2eListing(lines);
  else
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("sys mode", 0) == 0 || line == "sys apply";
    })) << E2eListing(lines);
}

INSTANTIATE_TEST_SUITE_P(RouterFamilies, Salvanto4gMode, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Agreed" : "Declined"; });

// A SALVANTO 4G that already works as an Ethernet router: "Режим работы" reads its mode and a
// page says the router already works so, MENU leads back to the main menu, and no switch goes
// out.
TEST(RouterFamilies, ASalvantoAlreadyInTheEthernetModeIsToldSo) {
  NETLAB_REQUIRE_LAB();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string profile =
      E2eProfileVariant("SALVANTO 4G", {{"opmode = 4G Router\n", "opmode = Ethernet Router\n"}},
                        dir.filePath("salvanto-ethernet.profile").toStdString());
  ASSERT_FALSE(profile.empty());
  E2eWalk walk(E2eWalk::Profile{profile});
  walk.Run([](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    ASSERT_TRUE(wizard.ChooseMenuItem("Mode")) << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(E2eOnPage(wizard, "Slv_ModeAlready"));
    E2eExpectPageSays(wizard, {"уже работает в режиме Ethernet-маршрутизатора", "SALVANTO 4G",
                               "ничего не изменил", "Меню"});
    wizard.Shot("mode-already");
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys status"}), "") << E2eListing(lines);
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("sys mode", 0) == 0 || line == "sys apply";
  })) << E2eListing(lines);
}
