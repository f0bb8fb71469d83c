// The menu and language pages through the step factory, on an offscreen window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/MenuWidgets.h"
#include "Ordana/steps/shell/TStepLang.h"
#include "Ordana/steps/shell/TStepMenu.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/BuildPaths.h"

namespace {

// Step ids the tests register in the fake scenario; kDeadEnd is a target no test registers, used
// by lines that are never clicked.
constexpr int32_t kMenuA = 500, kMenuB = 501, kDeadEnd = 1;

// Builds a scenario transition from FakeScenario::Button and adds the shown caption and note; kind
// defaults to a plain menu item, and passing the radio-button or button kind changes how the page
// lays the line out.
TTransList Line(const std::string& name, const QString& caption, int32_t target,
                uint8_t kind = kTransMenuItem, const QString& note = {}) {
  TTransList t = FakeScenario::Button(name, target, kind);
  t.Caption = caption;
  t.Note = note;
  return t;
}

// The rig's current device is identified (status 0) and carries an official name and adapter MAC,
// so [DeviceName] and [MAC_PC] have values. The language lookup is stubbed to wrap the key in
// angle brackets, so a looked-up key such as "<SupportedDevices>" can be told apart from literal
// text.
struct MenuRig : StepRig {
  TDev device;
  MenuRig() {
    device.IP = "127.0.0.1";
    device.Status = 0;
    device.Device.OfficialName = "Orvek R-5300";
    device.AdapterMac = "02:00:00:00:00:01";
    Setup().CurrentDevice = &device;
    Services().languageText = [](const QString& key) { return "<" + key + ">"; };
    QDir().mkpath(ProgramDir() + "images");
    QFile::copy(QString(build_paths::kProgramDir) + "/images/Attention.jpg",
                ProgramDir() + "images/Attention.jpg");
  }
  // A type of "menu" registers the record as "Menu" with kind 2; any other type registers it as
  // "Main_Menu" with kind 117. The step is run through the factory, and the cast gives null if the
  // factory made a step that is not a TStepMenu.
  TStepMenu* RunMenu(int32_t id, const std::vector<TTransList>& lines, const char* type = "menu") {
    FakeStepRecord& r = Scenario().Add(id, type == std::string("menu") ? "Menu" : "Main_Menu",
                                       type == std::string("menu") ? 2 : 117);
    r.trans = lines;
    Factory().RunStep(id);
    return dynamic_cast<TStepMenu*>(Factory().CurrentStep());
  }
  // Returns the first status label among the current menu's items, or null when no line has one.
  QLabel* Status() {
    for (const MenuItem& item : TStepMenu::MenuItems(Setup()))
      if (item.StatusLabel) return item.StatusLabel;
    return nullptr;
  }
};

// The password line warns and explains only while the device keeps the factory password (the
// setting, whatever the built-in default); the device line names the model, or the address and
// why it has none.
TEST(MenuPage, StatusLinesFollowTheDevicePassword) {
  // The first case relies on the record's own password matching the built-in default. The last
  // case shows that the setting, not the built-in default, decides what counts as the factory
  // password.
  const struct {
    const char* setting;  // [TELNET] FACTORY_PASSWORD; null: not set
    const char* device;   // null: the record's own
    bool changed;
  } cases[] = {
      {nullptr, nullptr, false},
      {nullptr, "s3cret", true},
      {"2468", "2468", false},
      {"2468", kDefaultFactoryPassword, true},
  };
  for (const auto& c : cases) {
    MenuRig rig;
    if (c.setting) rig.Setup().FactoryPassword = c.setting;
    if (c.device) rig.device.Password = c.device;
    const bool changed = c.changed;
    // The password caption begins with the <%PASSWORD_STATUS%> key. The page strips it from the
    // label text and instead drives the line's status label, image and note from it.
    const std::vector<TTransList> lines{
        Line("Device", "[DeviceName]", kDeadEnd),
        Line("Password", "<%PASSWORD_STATUS%>Пароль устройства", kDeadEnd, kTransMenuItem,
             "Задайте пароль"),
    };
    ASSERT_NE(rig.RunMenu(kMenuA, lines, "menu_main"), nullptr);
    const auto& items = TStepMenu::MenuItems(rig.Setup());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Label->text(), "Orvek R-5300");
    EXPECT_EQ(items[1].Label->text(), "Пароль устройства");
    QLabel* status = rig.Status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), changed ? QString() : QString("Пароль не задан")) << changed;
    // isVisibleTo against the parent checks the image's own visibility flag, so the result does
    // not depend on whether the host window is shown.
    EXPECT_EQ(items[1].StatusImage->isVisibleTo(items[1].StatusImage->parentWidget()), !changed);
    EXPECT_EQ(items[1].Note, changed ? QString() : QString("Задайте пароль"));
    EXPECT_EQ(rig.Pages().Notes().WideNoteLabel->text(), "<SupportedDevices>");
  }
}

// A status other than identified gives the address plus a looked-up reason key: 50 maps to
// DEVICE_NOT_IDENTED even though an official name is still set, and 8 maps to PASSWORD_ERROR.
TEST(MenuPage, DeviceLineWithoutAModelNamesTheAddress) {
  MenuRig rig;
  rig.device.Status = 50;
  MenuTextContext context{&rig.Setup(), rig.Services().languageText};
  EXPECT_EQ(DeviceStatusText(context), "IP: 127.0.0.1 - <DEVICE_NOT_IDENTED>");
  rig.device.Status = 8;
  rig.device.Device.OfficialName.clear();
  EXPECT_EQ(DeviceStatusText(context), "IP: 127.0.0.1 - <PASSWORD_ERROR>");
}

// A click whose chain builds the next menu frees the clicked line's controls only once the click
// has returned (under AddressSanitizer a direct delete is a use after free).
TEST(MenuPage, ClickOnALineThatReplacesTheMenu) {
  MenuRig rig;
  rig.Scenario().Add(kMenuB, "Menu2", 2).trans = {Line("Back", "Назад", kMenuA),
                                                  Line("End", "Конец", kDeadEnd)};
  TStepMenu* first = rig.RunMenu(kMenuA, {Line("Go", "Дальше", kMenuB)});
  ASSERT_NE(first, nullptr);
  rig.Pages().HostWindow().show();
  // QPointer nulls itself when the label is deleted, which lets the test see when the old line is
  // freed without owning it.
  QPointer<ClickLabel> clicked = TStepMenu::MenuItems(rig.Setup()).at(0).Label;
  ASSERT_TRUE(clicked);
  QTest::mouseClick(clicked, Qt::LeftButton);
  EXPECT_EQ(rig.Factory().CurrentStep()->StepId, kMenuB);
  ASSERT_EQ(TStepMenu::MenuItems(rig.Setup()).size(), 2u);
  EXPECT_EQ(TStepMenu::MenuItems(rig.Setup())[0].Label->text(), "Назад");
  // At this point the second menu is fully built, yet the old label still exists, so its deletion
  // was deferred rather than done during the click.
  EXPECT_TRUE(clicked) << "freed while its click was still being handled";
  // Flushing the posted deferred-delete events frees the old line's controls, and the QPointer
  // turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(clicked);
  // and the new menu's own line leads back
  QTest::mouseClick(TStepMenu::MenuItems(rig.Setup())[0].Label, Qt::LeftButton);
  EXPECT_EQ(rig.Factory().CurrentStep()->StepId, kMenuA);
  EXPECT_EQ(TStepMenu::MenuItems(rig.Setup()).at(0).Label->text(), "Дальше");
}

TEST(MenuPage, RowHeightCountsRadioButtonsAndOnlyTwoGetAControl) {
  struct Case {
    int items, radios, height;
  };
  // Height follows the total line count, radio lines included: 5 lines give 23 and 6 lines give
  // 20, so 3+3 gives 20 and 3+2 gives 23. Only the first two radio lines become QRadioButtons.
  for (const Case c : {Case{5, 0, 23}, Case{6, 0, 20}, Case{3, 3, 20}, Case{3, 2, 23}}) {
    MenuRig rig;
    // MenuChoice 2 preselects the second radio button; Apply with the first checked writes 1 back
    // and lets the chain proceed.
    rig.Setup().MenuChoice = 2;
    std::vector<TTransList> lines;
    for (int i = 0; i < c.radios; ++i)
      lines.push_back(Line("r" + std::to_string(i), "R", kDeadEnd, kTransRadioButton));
    for (int i = 0; i < c.items; ++i) lines.push_back(Line("m" + std::to_string(i), "M", kDeadEnd));
    TStepMenu* menu = rig.RunMenu(kMenuA, lines);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->RowHeight(), c.height);
    EXPECT_EQ(TStepMenu::MenuItems(rig.Setup()).at(0).Bullet->height(), c.height);
    EXPECT_EQ(rig.Pages().HostWindow().findChildren<QRadioButton*>().size(), std::min(c.radios, 2));
    if (c.radios >= 2) {
      EXPECT_TRUE(menu->RadioButton2->isChecked());
      menu->RadioButton1->setChecked(true);
      bool proceed = false;
      menu->Apply(nullptr, proceed);
      EXPECT_TRUE(proceed);
      EXPECT_EQ(rig.Setup().MenuChoice, 1);
    }
  }
}

// Running the record named "720_Menu" as a menu step sets FinalMenu in the setup.
TEST(MenuPage, FinalMenusMarkThemselves) {
  MenuRig rig;
  rig.Scenario().Add(kMenuB, "720_Menu", 2);
  rig.Factory().RunStep(kMenuB);
  EXPECT_TRUE(rig.Setup().FinalMenu);
}

TEST(MenuText, ExpandsPlaceholders) {
  MenuRig rig;
  std::vector<std::string> log;
  MenuTextContext context{&rig.Setup(), rig.Services().languageText,
                          [&log](const std::string& s) { log.push_back(s); }};
  // wanMac feeds [MAC_CURR]; logged says whether the expansion reported a problem through the log
  // callback.
  struct Case {
    const char* wanMac;
    QString caption, expected;
    bool logged;
  };
  // [DeviceName] is replaced only when it is the whole caption. [MAC_PC] and [MAC_CURR] drop
  // whatever text follows them. An unset WAN MAC gives the fixed factory wording, and dashes
  // become colons.
  const Case cases[] = {
      {"", "Адрес ПК [MAC_PC] хвост", "Адрес ПК 02:00:00:00:00:01", false},
      {"", "[DeviceName]", "Orvek R-5300", false},
      {"", "Имя [DeviceName]", "Имя [DeviceName]", false},
      {"", "<%WLAN_STATUS%>Wi-Fi", "Wi-Fi", false},
      {"", "MAC [MAC_CURR] x", "MAC заводской MAC-адрес", false},
      {"00:00:00:00:00:00", "MAC [MAC_CURR]", "MAC заводской MAC-адрес", false},
      {"a0-b1-c2-d3-e4-f5", "MAC [MAC_CURR]", "MAC a0:b1:c2:d3:e4:f5", false},
      // a MAC too short to show, and a status key without its end, keep the caption as written
      {"a0:b1:c2", "MAC [MAC_CURR]", "MAC [MAC_CURR]", true},
      {"", "a<%b", "a<%b", true},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case so the check sees only that caption's messages.
    log.clear();
    rig.Setup().DeviceWanMac = c.wanMac;
    EXPECT_EQ(ExpandConditionals(c.caption, context), c.expected) << c.caption.toStdString();
    EXPECT_EQ(!log.empty(), c.logged) << c.caption.toStdString();
  }
}

// The titles are sorted whatever the file order; a click sets the code of the clicked title,
// puts the brand labels into that language and goes on to the main menu.
TEST(LanguagePage, SwitchesTheLanguageOfEveryCaption) {
  // Lang and CurrentLanguage are globals. The stubbed translateControl sets each QLabel's text
  // from Lang by its object name, so the laORVK labels change whenever the language is switched.
  MenuRig rig;
  TXMLLang lang(std::string(build_paths::kProgramDir) + "/steps.xml");
  Lang = &lang;
  CurrentLanguage = "RUSSIAN";
  rig.Services().translateControl = [](QObject& control) {
    if (auto* label = qobject_cast<QLabel*>(&control))
      label->setText(Lang->GetText(label->objectName().toStdString()));
  };
  std::vector<QLabel*> brand;
  for (const char* name : {"laORVK1", "laORVK2", "laORVK3"}) {
    brand.push_back(new QLabel(&rig.Pages().HostWindow()));
    brand.back()->setObjectName(name);
  }
  // The language step (kind 22) has one button whose target is the Main_Menu record, which is
  // where a language click leads.
  rig.Scenario().Add(kMenuA, "Lang", 22).trans = {Line("MainMenu", "", kMenuB, kTransButton)};
  rig.Scenario().Add(kMenuB, "Main_Menu", 117);
  rig.Factory().RunStep(kMenuA);
  auto* page = dynamic_cast<TStepLang*>(rig.Factory().CurrentStep());
  ASSERT_NE(page, nullptr);
  // English sorts before Русский whatever their order in steps.xml.
  ASSERT_EQ(page->LanguageLabels.size(), 2u);
  EXPECT_EQ(page->LanguageLabels[0].Label->text(), "English");
  EXPECT_EQ(page->LanguageLabels[1].Label->text(), "Русский");
  rig.Pages().HostWindow().show();
  QTest::mouseClick(page->LanguageLabels[0].Label, Qt::LeftButton);
  EXPECT_EQ(CurrentLanguage, "ENGLISH");
  EXPECT_EQ(brand[0]->text(), "Internet");
  EXPECT_EQ(brand[1]->text(), "devices");
  EXPECT_EQ(brand[2]->text(), "for the home");
  EXPECT_EQ(rig.Factory().CurrentStep()->StepId, kMenuB);
  // A click on the second title switches back to Russian and retranslates the brand labels.
  QTest::mouseClick(page->LanguageLabels[1].Label, Qt::LeftButton);
  EXPECT_EQ(CurrentLanguage, "RUSSIAN");
  EXPECT_EQ(brand[0]->text(), "Интернет-");
  // Lang is reset because it points at the local TXMLLang, which dies at the end of the test.
  Lang = nullptr;
}

}  // namespace
