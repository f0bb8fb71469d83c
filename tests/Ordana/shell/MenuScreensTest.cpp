// The sample scenario's menu chain on the real main window, with a sample router identified:
// main menu, language page, provider page, port grid and the service-mode transitions window,
// each saved as a screenshot for review.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QTreeWidget>
#include <set>
#include <string>
#include <vector>

#include "Ordana/device/store/DeviceStores.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TXMLStep.h"
#include "Ordana/shell/TfmProviders.h"
#include "Ordana/shell/TfmTrans.h"
#include "Ordana/shell/MenuWidgets.h"
#include "Ordana/steps/shell/TStepMenu.h"

namespace {

ClickLabel* MenuLine(const QString& text) {
  for (const MenuItem& item : TStepMenu::MenuItems(*Setup))
    if (item.Label && item.Label->text() == text) return item.Label;
  return nullptr;
}

TEST(MenuScreens, MainMenuLanguageProviderAndPortGrid) {
  ShellFixture f;
  CurrentLanguage = "RUSSIAN";
  TXMLLang lang((f.programDir + "steps.xml").toStdString());
  Lang = &lang;
  f.scenario = std::make_unique<TXMLStep>(f.programDir + "steps.xml",
                                          [] { return QString::fromStdString(CurrentLanguage); });
  f.services.scenario = f.scenario.get();
  f.services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
  f.services.translateControl = [](QObject& control) {
    const QString text = Lang->GetText(control.objectName().toStdString());
    if (auto* label = qobject_cast<QLabel*>(&control); label && !text.isEmpty())
      label->setText(text);
  };
  const auto stores = CreateDeviceStores(*f.setup, nullptr);
  f.UseStores(*stores);
  TDev device;
  device.IP = "192.168.1.1";
  device.Model = "R-5300";
  device.Status = 0;
  XMLDevice->GetDevice("R-5300", device.Device);
  f.setup->CurrentDevice = &device;

  TfmMAIN& main = f.Start();
  // The walk starts on the last page, which the device search leads to; the search itself has
  // its tests in the network rig.
  f.factory->RunStep(12);
  ASSERT_EQ(f.Step(), "Finish");
  QTest::mouseClick(f.Button("MENU"), Qt::LeftButton);
  ASSERT_EQ(f.Shown(), "Main_Menu");
  ASSERT_NE(MenuLine(QString::fromStdString(device.Device.OfficialName)), nullptr)
      << "the device line";
  ASSERT_NE(MenuLine("Пароль устройства"), nullptr);
  Screenshot(main, "06-main-menu");

  QTest::mouseClick(MenuLine("Язык / Language"), Qt::LeftButton);
  ASSERT_EQ(f.Step(), "Lang");
  Screenshot(main, "07-language");
  QLabel* english = nullptr;
  for (QLabel* label : main.findChildren<QLabel*>())
    if (label->text() == "English" && label->isVisible()) english = label;
  ASSERT_NE(english, nullptr);
  QTest::mouseClick(english, Qt::LeftButton);
  EXPECT_EQ(f.Shown(), "Main_Menu");
  EXPECT_EQ(f.SubTitle(), "Main menu");
  EXPECT_NE(MenuLine("Internet connection"), nullptr);
  // Nothing of the title bar and the device line stays in Russian.
  EXPECT_EQ(main.TitleLineText(TitleLine::MasterName), "version 1.4.18");
  EXPECT_NE(MenuLine("Orvek R-5300"), nullptr) << "the device line";
  Screenshot(main, "08-main-menu-english");
  CurrentLanguage = "RUSSIAN";

  QTest::mouseClick(MenuLine("Internet connection"), Qt::LeftButton);
  ASSERT_EQ(f.Step(), "Provider");
  TfmProviders& form = TfmProviders::Instance();
  form.cbCOUNTRY->setCurrentText("Россия");
  emit form.cbCOUNTRY->activated(form.cbCOUNTRY->currentIndex());
  form.cbTARIF->setCurrentText("Базовый + ТВ");
  emit form.cbTARIF->activated(form.cbTARIF->currentIndex());
  EXPECT_TRUE(f.Button("NEXT")->isEnabled());
  Screenshot(main, "09-provider");

  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_TRUE(f.messages.empty());
  EXPECT_EQ(f.SubTitle(), "Порты");  // the action led on to the port grid
  auto* grid = main.findChild<QTableView*>("sgPVC");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->columnCount(), 5);
  Screenshot(main, "10-port-grid");

  TfmTrans trans(f.programDir, f.services);
  XMLDevice->LoadModelList();
  trans.FillModels(XMLDevice->ModelList);
  TStep pvc(f.services, 1104);  // the port grid page, as service mode shows it
  f.scenario->LoadStep(pvc);
  trans.ShowStep(pvc);
  EXPECT_EQ(trans.lvTrans->topLevelItemCount(), 3);
  Screenshot(trans, "11-transitions");
  trans.close();

  f.setup->CurrentDevice = nullptr;
  Lang = nullptr;
}

// Every line of the main menu and of the language page takes a click wherever the pointer is on
// its row: on the bullet, the caption, the band and the status at its end, with the line's note
// shown by the pointer on the way.
// The id of the first step logged after the first `from` entries of the log; 0 when none.
int32_t FirstStepRunSince(ShellFixture& f, std::size_t from) {
  for (std::size_t i = from; i < f.log.size(); ++i)
    if (f.log[i].rfind("Step:  ", 0) == 0) return f.scenario->FindStepId(f.log[i].substr(7));
  return 0;
}

TEST(MenuScreens, EveryRowTakesAClickWhereverThePointerIs) {
  ShellFixture f;
  const auto stores = CreateDeviceStores(*f.setup, nullptr);
  f.UseStores(*stores);
  TDev device;
  device.IP = "192.168.1.1";
  device.Model = "R-5300";
  device.Status = 0;
  XMLDevice->GetDevice("R-5300", device.Device);
  f.setup->CurrentDevice = &device;
  TXMLLang lang((f.programDir + "steps.xml").toStdString());
  Lang = &lang;
  TfmMAIN& main = f.Start();
  QWindow* window = main.windowHandle();
  ASSERT_NE(window, nullptr);
  // The pointer moves onto the row, which shows the line's note, and clicks there.
  const auto clickAt = [&](QWidget* panel, QPoint at) {
    at = panel->mapTo(&main, at);
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  };

  f.factory->RunStep(1101);
  const std::size_t rows = TStepMenu::MenuItems(*::Setup).size();
  ASSERT_EQ(rows, 9u) << "the ADSL router's menu: no Wi-Fi lines";
  for (std::size_t i = 0; i < rows; ++i) {
    for (const int x : {12, 40, 240, 448}) {  // the bullet, the caption, the band, the status
      f.factory->RunStep(1101);
      ASSERT_EQ(f.Step(), "Main_Menu");
      const MenuItem& item = TStepMenu::MenuItems(*::Setup)[i];
      const std::string caption = item.Label->text().toStdString();
      const int32_t target = item.Trans.TargetId;
      QWidget* band = item.Band;
      const std::size_t logged = f.log.size();
      clickAt(band->parentWidget(), QPoint(x, band->geometry().center().y()));
      EXPECT_EQ(FirstStepRunSince(f, logged), target) << "row " << caption << " at x " << x;
    }
  }

  f.factory->RunStep(1100);
  ASSERT_EQ(f.Step(), "Lang");
  QWidget* first = main.findChild<QWidget*>("language0");
  ASSERT_NE(first, nullptr);
  clickAt(first->parentWidget(), QPoint(17, first->geometry().center().y()));  // on the square
  EXPECT_EQ(f.Shown(), "Main_Menu");
  EXPECT_EQ(CurrentLanguage, "ENGLISH");
  CurrentLanguage = "RUSSIAN";
  Lang = nullptr;
  f.setup->CurrentDevice = nullptr;
}

// The main menu is the device family's own: for each sample model the menu offers only what that
// device can do. The Wi-Fi lines need a radio, the wireless bridge and the other Wi-Fi modes an
// Ethernet router with one (its radio joins another router's network), the ADSL line's state an
// ADSL modem, the IPTV port a router of the HQL line, port forwarding a router that forwards ports.
TEST(MenuScreens, EachFamilysMenuOffersOnlyWhatItsDeviceCanDo) {
  ShellFixture f;
  const auto stores = CreateDeviceStores(*f.setup, nullptr);
  f.UseStores(*stores);
  TXMLLang lang((f.programDir + "steps.xml").toStdString());
  Lang = &lang;
  f.Start();
  const std::vector<std::string> common = {"Device", "Password", "Language", "Diagnostics",
                                           "Report"};
  const struct {
    const char* model;
    std::vector<std::string> more;
  } cases[] = {
      {"R-5300", {"Internet", "AdslLine", "PcAdapters", "PortForwarding"}},
      {"R-5300 TMV", {"Internet", "Telephony"}},
      {"R-5301VL-Q1", {"Internet", "Telephony", "SipAccount", "Firmware", "GatewayMode", "Web"}},
      {"R-5302W", {"Internet", "Wi-Fi", "AdslLine"}},
      {"R-5320W", {"Internet", "Wi-Fi", "AdslLine"}},
      {"R-5311PW", {"Internet", "Wi-Fi", "Powerline"}},
      {"R-5312PW", {"Internet", "Wi-Fi", "Powerline"}},
      {"VRX718S EE", {"Internet", "Wi-Fi", "Powerline"}},
      {"VRX724W EE", {"Internet", "Wi-Fi", "WifiBridge", "WifiModes", "IPTV"}},
      {"VRX960N EE", {"Internet", "Wi-Fi", "WifiBridge", "WifiModes", "IPTV"}},
      {"R-720W", {"Internet", "Wi-Fi", "IPTV", "PortForwarding"}},
      // The SALVANTO family shares its menu: the mode line lets the SALVANTO 4G switch to its
      // Ethernet router mode and passes any other model at once.
      {"SALVANTO", {"Internet", "Wi-Fi", "IPTV", "Firmware", "Mode"}},
      {"SALVANTO 4G", {"Internet", "Wi-Fi", "IPTV", "Firmware", "Mode"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    TDev device;
    device.IP = "192.168.1.1";
    device.Model = c.model;
    XMLDevice->GetDevice(c.model, device.Device);
    ASSERT_EQ(device.Device.ModelName, c.model);
    f.setup->CurrentDevice = &device;
    f.factory->RunStep(1090);  // where MENU leads on every page
    std::set<std::string> rows;
    for (const MenuItem& item : TStepMenu::MenuItems(*::Setup)) rows.insert(item.Trans.NameTrans);
    std::set<std::string> expected(common.begin(), common.end());
    expected.insert(c.more.begin(), c.more.end());
    EXPECT_EQ(rows, expected);
    // What the device cannot do is never offered, whatever the family.
    if (device.Device.NUM_WIFI == 0) {
      EXPECT_EQ(rows.count("Wi-Fi") + rows.count("WifiBridge") + rows.count("WifiModes"), 0u);
    }
    if (!device.Device.LINK_TYPE_WAN) {
      EXPECT_EQ(rows.count("WifiBridge") + rows.count("WifiModes"), 0u);
    }
    if (!device.Device.LINK_TYPE_ADSL) {
      EXPECT_EQ(rows.count("AdslLine"), 0u);
    }
    if (!device.Device.PORT_FORWARDING) {
      EXPECT_EQ(rows.count("PortForwarding"), 0u);
    }
  }
  f.setup->CurrentDevice = nullptr;
  Lang = nullptr;
}

}  // namespace

namespace {

// The transitions window follows the pages only when the wizard was started with the service
// code; the first activation gives it the model list.
TEST(TransitionsWindow, ShownOnlyInServiceMode) {
  for (const bool service : {false, true}) {
    ShellFixture f;
    const auto stores = CreateDeviceStores(*f.setup, nullptr);
    f.UseStores(*stores);
    f.UseStores(*stores);
    MainWindowHooks hooks = f.Hooks();
    hooks.serviceModeCode = "/code";
    TfmTrans trans(f.programDir, f.services);
    f.main = std::make_unique<TfmMAIN>(
        f.programDir, service ? QStringList{"Ordana", "/code"} : QStringList{"Ordana"}, f.services,
        hooks);
    f.main->SetTransitionsWindow(&trans);
    f.main->show();
    f.main->FormActivate();
    EXPECT_EQ(trans.isVisible(), service);
    EXPECT_EQ(trans.cbDevice->count() > 0, service);
    if (service) {
      EXPECT_EQ(trans.windowTitle(), "Start");
    }
    f.main->close();
  }
}

}  // namespace
