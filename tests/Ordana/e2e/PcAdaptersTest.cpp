// The main menu's check of the PC's network cards on the sample R-5300: a wired card with an
// address set by hand is named, and NEXT goes on to the Wi-Fi cards; a card on DHCP passes
// straight on. The lab's PC has no Wi-Fi card, so both end on the page that the cards are ready.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/Ordana/e2e/E2eFixture.h"

namespace pc_adapters_walk {

using netlab::NetLab;

namespace {

struct CardCase {
  const char* name;
  bool dhcp;  // pc0 on the lab's DHCP client, else a fixed address
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class PcAdapters : public ::testing::TestWithParam<CardCase> {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }
};

TEST_P(PcAdapters, TheWiredCardsAddressIsNamedBeforeTheWifiCheck) {
  const CardCase& c = GetParam();
  netlab::LabOptions options;
  if (c.dhcp) options.pcAddress = "";
  E2eWalk walk("R-5300", options);
  if (c.dhcp) {
    walk.lab.StartDhcpServer({});
    E2eStartPcDhcpClient(walk.lab);
    ASSERT_FALSE(HasFailure());
  }
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("PcAdapters"));
    if (!c.dhcp) {
      ASSERT_TRUE(E2eOnPage(wizard, "PcAdapters_FixedAddress"));
      E2eExpectPageSays(wizard, {"Адрес компьютера задан вручную"});
      wizard.Shot("fixed-address");
      ASSERT_TRUE(wizard.Next());
    }
    ASSERT_TRUE(E2eOnPage(wizard, "PcAdapters_Ready"));
    E2eExpectPageSays(wizard, {"Сетевые карты готовы к настройке"});
    wizard.Shot("ready");
    wizard.Exit();
  });
}

INSTANTIATE_TEST_SUITE_P(Cards, PcAdapters,
                         ::testing::Values(CardCase{"FixedAddress", false}, CardCase{"Dhcp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace pc_adapters_walk
