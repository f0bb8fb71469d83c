// The provider page over the sample provider database, and the action that loads the tariff.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/shell/TfmProviders.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace {

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

struct ProviderRig : SampleStoresRig {
  TXMLChannel saved{Setup(), *providers};  // no channels saved by an earlier run
  explicit ProviderRig(const std::string& model) : SampleStoresRig(model) {
    Devices().channels = &saved;
  }
  TfmProviders& Page() {
    const StepRun run = Run("provider", {"PRIOR", "NEXT"});
    EXPECT_EQ(run.error, "");
    return TfmProviders::Instance();
  }
  // What the user's choice in a list does.
  static void Choose(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    ASSERT_GE(combo->currentIndex(), 0) << text.toStdString();
    emit combo->activated(combo->currentIndex());
  }
};

struct SuitCase {
  const char* model;
  QString provider;
  QStringList tariffs;
};

class ProviderPage : public ::testing::TestWithParam<SuitCase> {};

// Only the tariffs the found model can use are offered; a single town or provider is taken at
// once and the tariff list always takes its first entry, which enables NEXT.
TEST_P(ProviderPage, OffersOnlySuitableTariffs) {
  const SuitCase& c = GetParam();
  ProviderRig rig(c.model);
  TfmProviders& form = rig.Page();
  EXPECT_EQ(form.cbCOUNTRY->currentIndex(), -1);
  EXPECT_FALSE(form.paCOUNTRY->isHidden());
  EXPECT_FALSE(rig.View().nextEnabled);
  ProviderRig::Choose(form.cbCOUNTRY, "Россия");
  EXPECT_EQ(form.cbTOWN->currentText(), "Москва");
  ProviderRig::Choose(form.cbPROVIDER, c.provider);
  EXPECT_EQ(Items(form.cbTARIF), c.tariffs);
  EXPECT_EQ(form.cbTARIF->currentIndex(), 0);
  EXPECT_EQ(rig.Setup().Tariff, c.tariffs.front());
  EXPECT_TRUE(rig.View().nextEnabled);
  EXPECT_TRUE(form.paTARIF->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    SampleModels, ProviderPage,
    ::testing::Values(SuitCase{"R-5300", "Example ISP", {"Базовый", "Базовый + ТВ", "Мост", "VPN"}},
                      SuitCase{"R-720W",
                               "Example ISP",
                               {"Ethernet", "Ethernet, сеть 192.168.10", "Телефония+Интернет"}},
                      SuitCase{"R-720W", "Sample Telecom", {"Домашний PPPoE"}}));

TEST(ProviderForm, ManualModeClearsAndRestoresTheChoice) {
  ProviderRig rig("R-5300");
  TfmProviders& form = rig.Page();
  ProviderRig::Choose(form.cbCOUNTRY, "Россия");
  ProviderRig::Choose(form.cbTARIF, "Мост");
  form.cbMANUAL->click();
  EXPECT_TRUE(rig.Setup().ManualMode);
  EXPECT_EQ(form.cbCOUNTRY->currentIndex(), -1);
  EXPECT_EQ(form.cbTARIF->currentIndex(), -1);
  EXPECT_FALSE(form.cbCOUNTRY->isEnabled());
  EXPECT_TRUE(rig.View().nextEnabled);
  form.cbMANUAL->click();
  EXPECT_FALSE(rig.Setup().ManualMode);
  EXPECT_EQ(form.cbCOUNTRY->currentText(), "Россия");
  EXPECT_EQ(form.cbPROVIDER->currentText(), "Example ISP");
  EXPECT_EQ(form.cbTARIF->currentText(), "Мост");  // the provider's tariff comes back with it
  EXPECT_EQ(rig.Setup().Tariff, "Мост");
  EXPECT_TRUE(form.cbTARIF->isEnabled());
}

struct ReturnCase {
  const char* model;
  QString tariff;    // chosen on the first pass
  QString provider;  // picked on the return ("": the page shown again as it was)
  QString expected;  // the tariff selected after the return
};

class ProviderReturn : public ::testing::TestWithParam<ReturnCase> {};

// Back on the page (from the menu for a second set-up), the tariff chosen before stays selected
// while its provider does; a provider picked anew starts from its first tariff.
TEST_P(ProviderReturn, KeepsTheTariffOfTheSameProvider) {
  const ReturnCase& c = GetParam();
  ProviderRig rig(c.model);
  TfmProviders& form = rig.Page();
  ProviderRig::Choose(form.cbCOUNTRY, "Россия");
  ProviderRig::Choose(form.cbPROVIDER, "Example ISP");
  ProviderRig::Choose(form.cbTARIF, c.tariff);
  rig.Page();  // the page again, the state as the first pass left it
  if (!c.provider.isEmpty()) ProviderRig::Choose(form.cbPROVIDER, c.provider);
  EXPECT_EQ(form.cbTARIF->currentText(), c.expected);
  EXPECT_EQ(rig.Setup().Tariff, c.expected);
  EXPECT_TRUE(rig.View().nextEnabled);
}

INSTANTIATE_TEST_SUITE_P(SampleModels, ProviderReturn,
                         ::testing::Values(ReturnCase{"R-5300", "Мост", "", "Мост"},
                                           ReturnCase{"R-5300", "VPN", "Example ISP", "VPN"},
                                           ReturnCase{"R-720W", "Телефония+Интернет",
                                                      "Sample Telecom", "Домашний PPPoE"},
                                           ReturnCase{"R-720W", "Телефония+Интернет", "",
                                                      "Телефония+Интернет"}));

// The location's country is the first choice, but it does not replace one the user made.
TEST(ProviderForm, LocationCountryDoesNotOverrideTheUsersPick) {
  ProviderRig rig("R-5300");
  TfmProviders& form = rig.Page();
  form.ShowForm(rig.Services(), "Казахстан");
  EXPECT_EQ(form.cbCOUNTRY->currentText(), "Казахстан");
  ProviderRig::Choose(form.cbCOUNTRY, "Россия");
  form.ShowForm(rig.Services(), "Казахстан");
  EXPECT_EQ(form.cbCOUNTRY->currentText(), "Россия");
  EXPECT_EQ(rig.Setup().Country, "Россия");
}

TEST(ProviderForm, PriorHidesTheLogoAndTheChoiceIsLogged) {
  ProviderRig rig("R-5300");
  TfmProviders& form = rig.Page();
  ProviderRig::Choose(form.cbCOUNTRY, "Россия");
  TStep* page = rig.Factory().CurrentStep();
  QPushButton prior;
  prior.setObjectName("PRIOR");
  rig.Pages().ProviderLogo()->show();
  bool proceed = true;
  page->Apply(&prior, proceed);
  EXPECT_TRUE(proceed);
  EXPECT_TRUE(rig.Pages().ProviderLogo()->isHidden());
  EXPECT_NE(
      std::find(rig.Log().begin(), rig.Log().end(), "Provider: Россия/Москва/Example ISP/Базовый"),
      rig.Log().end());
}

const std::vector<std::string> kLoadOutcomes{"WIFI_MANUAL",  "ManualWAN", "ManualChannelList",
                                             "Manual regim", "Provider",  "AlgorithmIsNeedPVC",
                                             "StaticRoute",  "WIFI_AUTO", "NotChannels"};

struct LoadCase {
  const char* model;
  QString tariff;  // empty: no choice made
  bool manual, wifiUplink;
  const char* outcome;
  std::size_t channels;
};

class LoadChannels : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadChannels, BranchesByTheTariffOrTheDevice) {
  const LoadCase& c = GetParam();
  ProviderRig rig(c.model);
  TSetup& s = rig.Setup();
  s.ManualMode = c.manual;
  s.WifiUplinkMode = c.wifiUplink;
  if (!c.tariff.isEmpty()) rig.ChooseTariff(c.tariff);
  const StepRun run = rig.Run("algoritm_load_channels", kLoadOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome.value_or(""), c.outcome);
  EXPECT_EQ(rig.providers->ChannelList.size(), c.channels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadChannels,
    ::testing::Values(LoadCase{"R-5300", "Базовый + ТВ", false, false, "AlgorithmIsNeedPVC", 2},
                      LoadCase{"R-5300", "", false, false, "Provider", 0},
                      LoadCase{"R-5300", "", true, false, "Manual regim", 1},
                      LoadCase{"R-5300", "Wi-Fi", false, true, "WIFI_AUTO", 0},
                      LoadCase{"R-5300", "", true, true, "WIFI_MANUAL", 0},
                      LoadCase{"R-720W", "Ethernet", false, false, "StaticRoute", 0},
                      LoadCase{"R-720W", "", true, false, "ManualWAN", 0},
                      LoadCase{"R-5300", "Нет такого", false, false, "NotChannels", 0}));

TEST(LoadChannelsDefault, ManualAdslWithoutSavedChannelsGetsTheDefaultChannel) {
  ProviderRig rig("R-5300");
  rig.Setup().ManualMode = true;
  rig.Setup().RebuildPortGrid = false;
  rig.Run("algoritm_load_channels", kLoadOutcomes);
  ASSERT_EQ(rig.providers->ChannelList.size(), 1u);
  const TPVC& c = *rig.providers->ChannelList[0];
  EXPECT_EQ(c.PVC_NAME, "<PVC_NAME_LANG>");
  EXPECT_EQ(c.ENCAPSULATION + "/" + c.MULTIPLEX + "/" + c.VPI + "/" + c.VCI + "/" + c.NAT,
            "PPPoE/LLC/0/32/SUA Only");
  EXPECT_EQ(c.LAN_IP, "127.0.0.1");
  EXPECT_EQ(c.LAN_DHCP_IP_POOL_START_ADDRESS, "192.168.1.33");
  EXPECT_EQ(c.MODULATION, "multimode");
  EXPECT_TRUE(rig.Setup().RebuildPortGrid);
}

// An unchanged choice is not loaded again once the port grid has taken the channels: the
// user's later changes stay.
TEST(LoadChannelsAgain, UnchangedChoiceKeepsTheLoadedChannels) {
  ProviderRig rig("R-5300");
  TSetup& s = rig.Setup();
  rig.ChooseTariff("Базовый + ТВ");
  rig.Run("algoritm_load_channels", kLoadOutcomes);
  EXPECT_FALSE(s.ReloadChannels);
  EXPECT_TRUE(s.RebuildPortGrid);
  s.RebuildPortGrid = false;  // the grid page took them
  rig.providers->ChannelList[0]->VCI = "99";
  EXPECT_EQ(rig.Run("algoritm_load_channels", kLoadOutcomes).outcome.value_or(""),
            "AlgorithmIsNeedPVC");
  EXPECT_EQ(rig.providers->ChannelList.at(0)->VCI, "99");
  s.Tariff = "Базовый";  // a new choice loads
  rig.Run("algoritm_load_channels", kLoadOutcomes);
  EXPECT_EQ(rig.providers->ChannelList.size(), 1u);
  EXPECT_EQ(rig.providers->ChannelList.at(0)->VCI, "33");
}

// Each tariff's walk writes its own routes: a tariff chosen after another starts from none of the
// earlier walk's routes (the tariff's own and those the user added), whatever its kind.
TEST(LoadChannelsAgain, ATariffChosenAfterAnotherStartsFromItsOwnRoutesOnly) {
  ProviderRig rig("R-720W");
  TSetup& s = rig.Setup();
  const auto routes = [&s] {
    std::vector<std::string> listed;
    for (const auto& route : s.Routes) listed.push_back(route->Net + "/" + route->Bits);
    return listed;
  };
  rig.ChooseTariff("Ethernet");
  rig.Run("algoritm_load_channels", kLoadOutcomes);
  const std::vector<std::string> own = routes();
  ASSERT_FALSE(own.empty()) << "the sample tariff brings a route";
  // The Ethernet walk: the user adds a route on the route list.
  TSRoute added;
  added.Net = "172.16.0.0";
  added.Bits = "255.240.0.0";
  s.Routes.push_back(std::make_unique<TSRoute>(added));
  s.RoutesWanted = true;

  s.WifiUplinkMode = true;
  rig.ChooseTariff("Wi-Fi");
  EXPECT_EQ(rig.Run("algoritm_load_channels", kLoadOutcomes).outcome.value_or(""), "WIFI_AUTO");
  EXPECT_EQ(routes(), std::vector<std::string>{});
  EXPECT_FALSE(s.RoutesWanted);

  s.WifiUplinkMode = false;
  rig.ChooseTariff("Ethernet");
  EXPECT_EQ(rig.Run("algoritm_load_channels", kLoadOutcomes).outcome.value_or(""), "StaticRoute");
  EXPECT_EQ(routes(), own) << "once each";
}

}  // namespace
