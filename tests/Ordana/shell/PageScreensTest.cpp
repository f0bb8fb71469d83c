// Every input page of the sample scenario on the real main window, in both languages, with the
// scenario's own texts: each page is saved as a screenshot, and the screenshot's layout check
// fails on overlapping, cut or stray controls.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "Ordana/device/DeviceStores.h"
#include "Ordana/device/TComList.h"
#include "Ordana/device/TDev.h"
#include "Ordana/device/TXMLChannel.h"
#include "Ordana/device/TXMLProviderSIP.h"
#include "Ordana/device/TXMLDevice.h"
#include "Ordana/device/TXMLProvider.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/TStepPage.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

struct PageScreens : ShellFixture {
  TDev device;
  std::unique_ptr<TXMLLang> lang;
  std::unique_ptr<DeviceStores> stores;

  PageScreens(const std::string& language, const std::string& model) {
    CurrentLanguage = language;
    lang = std::make_unique<TXMLLang>((programDir + "steps.xml").toStdString());
    Lang = lang.get();
    Lang->CaptionSetter = TStepPage::SetCaption;
    scenario = std::make_unique<TXMLStep>(programDir + "steps.xml",
                                          [] { return QString::fromStdString(CurrentLanguage); });
    services.scenario = scenario.get();
    services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
    services.translateControl = [](QObject& control) { Lang->TranslateControl(control); };
    Start();
    stores = CreateDeviceStores(*setup, nullptr);
    device.IP = "192.168.1.1";
    device.Model = model;
    device.Status = 0;
    XMLDevice->GetDevice(model, device.Device);
    setup->CurrentDevice = &device;
    setup->Model = model;
  }
  ~PageScreens() {
    setup->CurrentDevice = nullptr;
    main.reset();
    stores.reset();
    XMLDevice = nullptr;
    XMLProvider = nullptr;
    XMLChannel = nullptr;
    XMLProviderSIP = nullptr;
    ComList = nullptr;
    Lang = nullptr;
    CurrentLanguage = "RUSSIAN";
  }
  // The page on the screen: the owner of the navigation buttons.
  std::string PageName() const {
    return main->NavButtons().empty() || !main->NavButtons().front().Step
               ? std::string()
               : main->NavButtons().front().Step->Name;
  }
};

struct Page {
  int32_t step;
  const char* name;
  const char* model;
};

class PageScreensIn : public ::testing::TestWithParam<std::string> {};

TEST_P(PageScreensIn, EveryInputPageKeepsItsControlsApartAndWhole) {
  const std::string language = GetParam();
  for (const Page& page : std::initializer_list<Page>{
           {2001, "LoginPassword", "R-5300"},
           {2004, "IPaddresses", "R-5300"},
           {2400, "ModemPassword", "R-5300"},
           {2402, "DevicePass", "R-5300"},
           {2406, "WlanSetup", "R-5320W"},
           {2407, "Wlan", "R-5320W"},
           {2500, "DiagPath", "R-5300"},
           {2200, "Manual_ChannelList", "R-5300"},
           {2202, "Manual_Regim", "R-5300"},
           {2209, "Manual_NAT", "R-5300"},
           {2211, "Manual_Connection", "R-5300"},
           {2212, "Manual_IPaddresses", "R-5300"},
           {2214, "Manual_LanIp", "R-5300"},
           {2215, "Manual_LanDhcp", "R-5300"},
           {2216, "Manual_DNS", "R-5300"},
           {2217, "Manual_Modulation", "R-5300"},
       }) {
    PageScreens f(language, page.model);
    // The default channel of a manual set-up, which the channel pages edit.
    f.setup->ManualMode = true;
    f.setup->WlanSecurity = 1;  // as a first run's defaults give it
    f.factory->RunStep(1103);
    f.factory->RunStep(page.step);
    ASSERT_EQ(f.PageName(), page.name);
    EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
    const QString shot =
        QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.name);
    Screenshot(*f.main, shot);
    // The password pages show the confirmation and its match label on request.
    if (auto* twice = qobject_cast<QCheckBox*>(f.main->findChild<QWidget*>("cbPASSWORD"))) {
      QTest::mouseClick(twice, Qt::LeftButton, {}, QPoint(5, twice->height() / 2));
      ASSERT_TRUE(twice->isChecked());
      Screenshot(*f.main, shot + "-twice");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageScreensIn, ::testing::Values("RUSSIAN", "ENGLISH"),
                         [](const auto& info) { return info.param; });

}  // namespace
