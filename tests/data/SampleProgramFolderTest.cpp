// The encoded sample program folder that the build lays out.

#include "Ordana/device/store/DeviceStores.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TXMLStep.h"

#include "Platform/win/Registry.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <deque>
#include <filesystem>
#include <set>

namespace {

// The folder the build lays out, taken from build_paths.
const std::string kProgramDir = build_paths::kProgramDir;

// Collects each message's text instead of showing it, so a test can require that none was raised.
class RecordingMessageBox : public IMessageBox {
 public:
  void Show(const QString&, const QString& text) override { shown.append(text); }
  QStringList shown;
};

// Both language codes must load in order with their titles, and every listed key must have text in
// each language; the loop switches the global CurrentLanguage.
TEST(SampleProgramFolder, EveryLanguageHasTheEngineTexts) {
  RecordingMessageBox box;
  TXMLLang lang(kProgramDir + "/steps.xml", &box);
  QStringList titles;
  lang.LoadLanguages(titles);
  EXPECT_EQ(lang.LanguageCodes, (QStringList{"RUSSIAN", "ENGLISH"}));
  EXPECT_EQ(titles, (QStringList{QString::fromUtf8("Русский"), "English"}));
  for (const QString& code : lang.LanguageCodes) {
    CurrentLanguage = code.toStdString();
    for (const char* key : {"ComRecNotPresent",
                            "NotAdmin",
                            "Windows2000XP",
                            "aPleaseWait",
                            "laORVK1",
                            "laORVK2",
                            "laORVK3",
                            "About.htm",
                            "fmAboutTitle",
                            "SupportedDevices",
                            "DEVICE_NOT_IDENTED",
                            "PASSWORD_ERROR",
                            "SETUP_HPAV",
                            "FIRMWARE_UPDATE1",
                            "FIRMWARE_UPDATE2",
                            "WLAN_TEXT_1",
                            "WLAN_TEXT_3",
                            "cbWLAN_SEC1",
                            "cbWLAN_SEC5",
                            "WAN_CONNECT_PARAMS_STATIC",
                            "WAN_TYPE_CONNECT_L2TP",
                            "WAN_MAC_0"})
      EXPECT_FALSE(lang.GetText(key).isEmpty()) << code.toStdString() << " " << key;
  }
  // Sets the shared global back to RUSSIAN after the loop changed it.
  CurrentLanguage = "RUSSIAN";
  EXPECT_TRUE(box.shown.isEmpty()) << box.shown.join("\n").toStdString();
}

// The pages that end the diagnostics say what the checks found, in words, and name no button the
// page does not have; each outcome of the checks has its own page.
TEST(SampleProgramFolder, TheDiagnosticsResultPagesNameOnlyTheirOwnButtons) {
  for (const char* language : {"RUSSIAN", "ENGLISH"}) {
    // Depth-first walk from SaveLoginPassword; seen stops cycles. Steps without a page file are
    // logic steps whose transitions go into pageOf under "step/transition". Steps with a page have
    // their bold phrases checked against their own button captions.
    TXMLStep scenario(QString::fromStdString(kProgramDir + "/steps.xml"),
                      [language] { return QString(language); });
    StepServices services;
    std::set<int32_t> seen;
    std::vector<int32_t> queue{scenario.FindStepId("SaveLoginPassword")};
    std::map<std::string, int32_t> pageOf;  // outcome of a check -> its result page
    while (!queue.empty()) {
      const int32_t id = queue.back();
      queue.pop_back();
      if (!seen.insert(id).second) continue;
      TStep step(services, id);
      scenario.LoadStep(step);
      // The menu, the exit and the set-up's own success page lie beyond the diagnostics.
      if (step.Name == "Main_Menu" || step.Name == "Exit" ||
          step.Name == "InternetConnectionSuccess")
        continue;
      if (step.FileName.empty()) {
        for (const TTransList& t : step.Trans.Items) {
          queue.push_back(t.TargetId);
          pageOf[step.Name + "/" + t.NameTrans] = t.TargetId;
        }
        continue;
      }
      // Step file names use backslashes, turned into forward slashes for the file system.
      QFile file(QString::fromStdString(kProgramDir + "/" + step.FileName).replace('\\', '/'));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << step.FileName;
      const QString page = QString::fromUtf8(file.readAll());
      QStringList buttons;
      for (const TTransList& t : step.Trans.Items) buttons << t.Caption;
      // Captures the text of each <b>...</b> that holds no further tag.
      const QRegularExpression bold("<b>([^<]*)</b>");
      for (auto match = bold.globalMatch(page); match.hasNext();) {
        const QString named = match.next().captured(1);
        EXPECT_TRUE(named.startsWith("<%") || buttons.contains(named))
            << language << " " << step.Name << " names \"" << named.toStdString()
            << "\", a button it does not have";
      }
      // No result page may carry a bare outcome label in either language.
      EXPECT_FALSE(page.contains("Результат:") || page.contains("Outcome:")) << step.Name;
    }
    // Two outcomes of different checks must lead to different pages, so each finding gets its own
    // wording.
    EXPECT_NE(pageOf["DiagTraceDial/IncorrectLoginPassword"],
              pageOf["DiagADSLStatus/ADSLStatusDown"])
        << "a refused login is not a line fault";
    EXPECT_NE(pageOf["DiagTraceDial/CheckInternetConnection"],
              pageOf["DiagADSLStatus/ADSLStatusDown"])
        << "a silent provider is not a line fault";
  }
}

// Wherever a page offers both, the button back stands left of the button forward, so neither
// changes its place from page to page.
TEST(SampleProgramFolder, EveryPageShowsBackBeforeNext) {
  // Breadth-first walk from steps 401 and 347; ids of zero or less are transitions without a
  // target. Positions count only button transitions whose names do not start with '_', so [_HELP,
  // BACK, NEXT] gives back 0 and next 1.
  TXMLStep scenario(QString::fromStdString(kProgramDir + "/steps.xml"),
                    [] { return QStringLiteral("RUSSIAN"); });
  StepServices services;
  std::set<int32_t> seen;
  std::deque<int32_t> queue{401, 347};
  while (!queue.empty()) {
    const int32_t id = queue.front();
    queue.pop_front();
    if (id <= 0 || !seen.insert(id).second) continue;
    TStep step(services, id);
    scenario.LoadStep(step);
    int back = -1, next = -1, at = 0;
    for (const TTransList& t : step.Trans.Items) {
      queue.push_back(t.TargetId);
      if (t.TransType != kTransButton || t.NameTrans.starts_with('_')) continue;
      if (t.NameTrans == "BACK" || t.NameTrans == "PRIOR") back = at;
      if (t.NameTrans == "NEXT") next = at;
      ++at;
    }
    if (back >= 0 && next >= 0) {
      EXPECT_LT(back, next) << "step " << id << " " << step.Name;
    }
  }
  // More than 50 steps reached shows the walk did not stop early.
  EXPECT_GT(seen.size(), 50u) << "the walk reaches the scenario's steps";
}

// The Internet set-up of an Ethernet router that could write none of its lines leads to a page
// that says nothing was written, never to the pages that follow a written connection.
TEST(SampleProgramFolder, AnEthernetSetUpThatWritesNothingSaysSo) {
  // For each language, follows Eth_Setup's DeviceNotSupported transition to its page, which must
  // state that nothing was written and must not contain the other stem checked.
  for (const auto& [language, words] :
       {std::pair{"RUSSIAN", "В устройство ничего не записано"},
        std::pair{"ENGLISH", "Nothing was written to the device"}}) {
    TXMLStep scenario(QString::fromStdString(kProgramDir + "/steps.xml"),
                      [language = language] { return QString(language); });
    StepServices services;
    TStep setup(services, scenario.FindStepId("Eth_Setup"));
    scenario.LoadStep(setup);
    int32_t target = 0;
    for (const TTransList& t : setup.Trans.Items)
      if (t.NameTrans == "DeviceNotSupported") target = t.TargetId;
    ASSERT_NE(target, 0) << "the set-up has a not-supported outcome";
    TStep page(services, target);
    scenario.LoadStep(page);
    QFile file(QString::fromStdString(kProgramDir + "/" + page.FileName).replace('\\', '/'));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.FileName;
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << language << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("записал"))) << text.toStdString();
  }
}

TEST(SampleProgramFolder, SettingsFileGivesTheDefaults) {
  // A per-process folder under the temp directory keeps parallel runs apart; the environment
  // variable points the registry there and is cleared at the end.
  const auto registry =
      std::filesystem::temp_directory_path() / ("sample-registry-" + std::to_string(::getpid()));
  ::setenv("ROUTELYNX_REGISTRY", registry.c_str(), 1);
  platform::win::Registry reg(registry);
  // TSetup reads SETUP.INI from the program folder with a desktop path that does not exist; the
  // values checked are the file's defaults.
  TSetup setup("SETUP.INI", kProgramDir, "/nonexistent-desktop", &reg);
  EXPECT_EQ(setup.FtpDelaySec, 120);
  EXPECT_EQ(setup.DeviceFile, "device.xml");
  EXPECT_EQ(setup.ProviderFile, "provider.xml");
  EXPECT_EQ(setup.RasPrompt, "ras>");
  EXPECT_EQ(setup.SysAtshCommand, "sys atsh");
  EXPECT_EQ(setup.WanAdslStatusCommand, "wan hwsar disp");
  std::filesystem::remove_all(registry);
  ::unsetenv("ROUTELYNX_REGISTRY");
}

TEST(SampleProgramFolder, EveryDeviceStoreLoads) {
  const auto registry =
      std::filesystem::temp_directory_path() / ("sample-stores-" + std::to_string(::getpid()));
  platform::win::Registry reg(registry);
  TSetup setup("SETUP.INI", kProgramDir, "/nonexistent-desktop", &reg);
  RecordingMessageBox box;
  const auto stores = CreateDeviceStores(setup, &box);
  // CreateDeviceStores must make the global XMLDevice point at the device store it returns.
  ASSERT_EQ(XMLDevice, stores->Device.get());
  XMLDevice->LoadModelList();
  EXPECT_EQ(XMLDevice->ModelList,
            (std::vector<std::string>{"PLA-200", "R-5300", "R-5300 TMV", "R-5301VL-Q1", "R-5302W",
                                      "R-5311PW", "R-5312PW", "R-5320W", "R-720W", "SALVANTO",
                                      "SALVANTO 4G", "VRX718S EE", "VRX724W EE", "VRX960N EE"}));
  XMLProviderSIP->Load();
  EXPECT_EQ(XMLProviderSIP->Providers.size(), 4u);
  // The operators of their own are what the SIP operator page lists; the tariff is not.
  std::vector<QString> operators;
  // FillCombo with -1 and a model name must list three operators in this order, without the tariff
  // entry.
  for (const ComboItem& item : XMLProviderSIP->FillCombo(-1, "R-5300 TMV"))
    operators.push_back(item.Text);
  EXPECT_EQ(operators, (std::vector<QString>{"Example SIP", "Евросеть", "Plain SIP"}));
  EXPECT_EQ(XMLProvider->FillCountries().size(), 0u);  // no device identified yet
  // A chooser given one entry {1, 50} must return 5, which shows it was installed.
  EXPECT_EQ(setup.ChannelChooser({{1, 50}}), 5);       // the chooser is installed
  EXPECT_TRUE(setup.DeviceFacts);
  // The per-process registry folder is removed so later runs start empty.
  std::filesystem::remove_all(registry);
}

}  // namespace
