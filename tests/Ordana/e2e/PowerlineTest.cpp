// The sample powerline bridge PLA-200 from its own main menu, with the whole wizard in the lab's
// PC namespace: the powerline restarted, the network password and two device keys typed (the
// second in lower case and left in the edits), checked and written to the bridge in upper case,
// and the password kept in PW.xml. A password the bridge rule refuses goes back to the key page
// with its note, and no key line reaches the bridge. The sample VRX718S EE from its main menu's
// powerline line: the network password read, the secured mode with a typed password written, the
// two stored keys written with a second try for the refused one, which the key list marks and
// drops at the user's word; and a device added from the key list, its key typed on the key page
// and taken at the second try. The sample first-generation router R-5311PW from its main menu's
// powerline line: the part read and its adapters listed, the typed password and keys written
// (a refused key named), the re-check finding the new adapter; a registration of an earlier run
// written again; the ENCRYPT choice and switching the part off writing no key. The sample
// second-generation router R-5312PW: its network dialog in the secured mode, a key added from it
// (refused once, taken at the second try), the mode, password and key written.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXML.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/NetLab.h"

namespace powerline_walk {

using netlab::NetLab;

namespace {

const char* const kBridge = "PLA-200";
constexpr int kChainMs = 180000;
const std::string kTakenKey = "ABCD-EFGH-IJKL-MNOP";
const std::string kRefusedKey = "ZZZZ-ZZZZ-ZZZZ-ZZZZ";
// Refused by the device the first time it is sent.
const std::string kRefusedOnceKey = "QRST-UVWX-YZAB-CDEF";
const std::string kRouterNmk = "Kvartira-7731";
const QString kNmkRefused = QStringLiteral(
    "Введите пароль сети: от 8 до 64 символов, только латинские буквы, цифры и знак «-».");

using Powerline = E2eWalkTest;

void TypeKey(E2eWizard& wizard, const std::vector<QString>& groups) {
  for (int i = 0; i < 4; ++i) wizard.Fill(QStringLiteral("edDAK%1").arg(i + 1), groups[i]);
}

// On the key page: the two keys (the second in lower case) and the password typed, then Next.
void TypeTwoKeys(E2eWizard& wizard, const QString& nmk, const QString& shot) {
  TypeKey(wizard, {"ABCD", "EFGH", "IJKL", "MNOP"});
  QPushButton* add = E2eNewest<QPushButton>(wizard, "btAdd");
  ASSERT_NE(add, nullptr);
  add->click();
  TypeKey(wizard, {"qrst", "uvwx", "yzab", "cdef"});
  wizard.Fill("edNMK", nmk);
  wizard.Shot(shot);
  ASSERT_TRUE(wizard.Next());
}

// From the main menu to the bridge's key page and through it.
void TypeTheKeys(E2eWizard& wizard, const QString& nmk) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
  ASSERT_TRUE(E2eOnPage(wizard, "PW_ListDAK"));
  TypeTwoKeys(wizard, nmk, "keys");
}

void ExpectNoKeyIn(const std::string& text, const std::string& what) {
  for (const char* secret : {"ABCD-EFGH-IJKL-MNOP", "QRST-UVWX-YZAB-CDEF", "qrst-uvwx-yzab-cdef",
                             "Dom-4521", "Dom 4521"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << what;
}

TEST_F(Powerline, TheBridgeGetsTheTypedKeys) {
  E2eWalk walk(kBridge);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    TypeTheKeys(wizard, "Dom-4521");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "PW_Done"));
    wizard.Shot("done");
    EXPECT_EQ(::Setup->PowerlineDaks,
              (std::vector<std::string>{"ABCD-EFGH-IJKL-MNOP", "qrst-uvwx-yzab-cdef"}));
    EXPECT_EQ(::Setup->PowerlineCheck, 0);
    EXPECT_EQ(wizard.FileMode("PW.xml"), 0600);
    const std::string stored = wizard.ReadFile("PW.xml");
    EXPECT_NE(stored.find(EncodeText("Dom-4521").toStdString()), std::string::npos) << stored;
    ExpectNoKeyIn(wizard.ReadFile("LOG.TXT"), "LOG.TXT");
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  const auto written = E2eSessionsWith(walk.device, "plc confignmk save");
  ASSERT_EQ(written.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(
      E2eMissingInOrder(written.front(), {"sys atsh", "plc setnmk Dom-4521 ABCD-EFGH-IJKL-MNOP",
                                          "plc setnmk Dom-4521 QRST-UVWX-YZAB-CDEF",
                                          "plc confignmk Dom-4521", "plc confignmk save"}),
      "")
      << E2eListing(written.front());
  // The restart before the key page: off, on, then the station table.
  const auto restarted = E2eSessionsWith(walk.device, "plc disp");
  ASSERT_EQ(restarted.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(E2eMissingInOrder(restarted.front(), {"plc switch off", "plc switch on", "plc disp"}),
            "")
      << E2eListing(restarted.front());
}

TEST_F(Powerline, APasswordWithABlankGoesBackToTheKeyPage) {
  E2eWalk walk(kBridge);
  walk.Run([&](E2eWizard& wizard) {
    TypeTheKeys(wizard, "Dom 4521");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("PW_ListDAK") && E2ePageShowsLabel(wizard, kNmkRefused);
    })) << "the screen shows "
        << wizard.PageName();
    wizard.Shot("nmk-refused");
    // The bridge's device line leads to its own branch page.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_HPAV_BRIDGE"));
    wizard.Shot("branch");
    EXPECT_EQ(::Setup->PowerlineCheck, 2);
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "PW_CheckDAK"), "PW_ListDAK");
    ExpectNoKeyIn(wizard.ReadFile("LOG.TXT"), "LOG.TXT");
    wizard.Exit();
  });
  for (const std::string& line : walk.device.Lines())
    EXPECT_EQ(line.rfind("plc setnmk", 0), std::string::npos) << line;
}

// The walk's real time, for the closing note.
void PrintWalkTime(const char* generation, std::chrono::steady_clock::time_point started) {
  std::cout << "The " << generation << " generation's walk took "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s\n";
}

// The lines of "plc" from the first "plc switch on" on, every session in order.
std::vector<std::string> PlcLinesFromSwitchOn(const std::vector<std::string>& lines) {
  std::vector<std::string> plc;
  for (const std::string& line : lines)
    if (line.rfind("plc ", 0) == 0 && (!plc.empty() || line == "plc switch on"))
      plc.push_back(line);
  return plc;
}

// From the main menu's powerline line to the mode page, the password read on the way.
void ToTheModePage(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
  ASSERT_TRUE(E2eOnPage(wizard, "PW3_SelectMode", kChainMs));
}

// The secured mode with the typed password, then NEXT: the mode and the stored keys are written
// on the way to the key list.
void SecureToTheKeyList(E2eWizard& wizard) {
  wizard.Fill("edNMK", QString::fromStdString(kRouterNmk));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "PW3_DakList", kChainMs));
}

std::vector<std::string> ListedKeys(const QListWidget& list) {
  std::vector<std::string> keys;
  for (int row = 0; row < list.count(); ++row) keys.push_back(list.item(row)->text().toStdString());
  return keys;
}

// After the exit: the log holds none of the secrets, and the page file that showed the refused
// keys is gone or holds none either.
void ExpectNoSecretIn(E2eWizard& wizard, const std::vector<std::string>& secrets) {
  for (const QString file : {"LOG.TXT", "html/tmp.htm"}) {
    const std::string text = wizard.ReadFile(file);
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << file.toStdString();
  }
}

TEST_F(Powerline, ThirdGenerationProtectsTheNetworkAndMarksARefusedKey) {
  const auto started = std::chrono::steady_clock::now();
  E2eWalk walk("VRX718S EE");
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    // The keys registered in an earlier run.
    RegWritePowerlineDaks({kTakenKey, kRefusedKey});
    ToTheModePage(wizard);
    if (HasFatalFailure()) return;
    // The part still has the default password: the open network.
    EXPECT_EQ(::Setup->PrevNmk, "HomePlugAV");
    EXPECT_EQ(::Setup->HpavMode, 1);
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW3_ReadNmk"), "PW3_SelectMode");
    auto* secured = qobject_cast<QRadioButton*>(wizard.Field("rbSECURED"));
    auto* nmk = qobject_cast<QLineEdit*>(wizard.Field("edNMK"));
    ASSERT_NE(secured, nullptr);
    ASSERT_NE(nmk, nullptr);
    EXPECT_TRUE(secured->isChecked());
    EXPECT_FALSE(nmk->text().isEmpty()) << "a proposed password";
    EXPECT_NE(nmk->text(), "HomePlugAV");
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    EXPECT_TRUE(wizard.Button("NEXT")->isEnabled());
    wizard.Shot("mode");
    SecureToTheKeyList(wizard);
    if (HasFatalFailure()) return;
    auto* list = qobject_cast<QListWidget*>(wizard.Field("lbDAK"));
    auto* remove = qobject_cast<QPushButton*>(wizard.Field("sbDel"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text().toStdString(), kRefusedKey);
    EXPECT_FALSE(list->item(1)->data(Qt::UserRole + 1).toBool()) << "marked not found";
    EXPECT_TRUE(list->item(0)->data(Qt::UserRole + 1).toBool());
    EXPECT_TRUE(remove->isVisible());
    wizard.Shot("key-list");
    wizard.answer = true;
    remove->click();
    ASSERT_FALSE(wizard.asked.empty());
    EXPECT_EQ(wizard.asked.back(), "Удалить из списка все устройства, которые не были обнаружены?");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), kTakenKey);
    EXPECT_FALSE(remove->isVisible());
    std::vector<std::string> stored;
    RegReadPowerlineDaks(stored);
    EXPECT_EQ(stored, std::vector<std::string>{kTakenKey}) << "COUNT_DAK 1";
    std::string storedNmk;
    RegReadPowerlineNmk(storedNmk, "none");
    EXPECT_EQ(storedNmk, kRouterNmk);
    wizard.Shot("key-list-after-delete");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "PW3_Done", kChainMs));
    wizard.Shot("done");
    ExpectNoSecretIn(wizard, {kRouterNmk, kTakenKey, kRefusedKey});
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  const std::vector<std::string> plc = PlcLinesFromSwitchOn(walk.device.Lines());
  const std::vector<std::string> expected = {"plc switch on",
                                             "plc nmk set " + kRouterNmk,
                                             "plc nmk save",
                                             "plc dak add " + kTakenKey,
                                             "plc dak add " + kRefusedKey,
                                             "plc dak add " + kRefusedKey};
  EXPECT_EQ(plc, expected) << E2eListing(walk.device.Lines());
  PrintWalkTime("third", started);
}

// The sample first-generation router R-5311PW (data/steps.xml).
const char* const kFirstGeneration = "R-5311PW";
const std::string kFirstNmk = "Dom-5311";
const std::vector<std::string> kFirstListing = {"00:21:31:41:51:01", "00:21:31:41:51:02"};

// Every "plc" line the device received, over all sessions in order.
std::vector<std::string> PlcLines(const std::vector<std::string>& lines) {
  std::vector<std::string> plc;
  for (const std::string& line : lines)
    if (line.rfind("plc ", 0) == 0) plc.push_back(line);
  return plc;
}

// From the main menu to the adapter page of the first-generation router: the part was off, so
// the reading switches it on before the listing.
void OpenTheAdapterPage(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
  ASSERT_TRUE(E2eOnPage(wizard, "PW1_MacList", kChainMs));
  EXPECT_EQ(::Setup->PowerlineFound, kFirstListing);
  EXPECT_EQ(::Setup->PrevNmk, "HomePlugAV");
}

// The lines of the first reading: status (off), on, the restart, the listing, the password and
// the encryption state.
const std::vector<std::string> kFirstReading = {"plc status",     "plc switch on", "plc switch off",
                                                "plc switch on",  "plc disp",      "plc nmk get",
                                                "plc encrypt get"};

TEST_F(Powerline, TheFirstGenerationRouterRegistersTheTypedKeys) {
  const auto started = std::chrono::steady_clock::now();
  E2eWalk walk(kFirstGeneration);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    OpenTheAdapterPage(wizard);
    if (HasFatalFailure()) return;
    auto* grid = wizard.Field("sgMAC_LIST");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    wizard.Shot("first-adapters");
    // Nothing registered before and the ENCRYPT buttons not chosen: the typed keys.
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_ListDAK", kChainMs));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW1_MacListCheck"), "PW1_ListDAK");
    TypeTwoKeys(wizard, QString::fromStdString(kFirstNmk), "first-keys");
    if (HasFatalFailure()) return;

    // The first key taken, the second refused (this write makes no second try): the
    // re-check lists the adapter of the first.
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_New", kChainMs));
    wizard.Shot("first-new");
    ASSERT_EQ(::Setup->DakErrors.size(), 1u);
    EXPECT_EQ(QString::fromStdString(::Setup->DakErrors[0]).toUpper(), "QRST-UVWX-YZAB-CDEF");
    // The result names the new adapter, the changed password and the refused key.
    E2eExpectPageSays(wizard, {"00:21:31:41:51:03", "Пароль сети изменён", "не удалось добавить",
                               ::Setup->DakErrors[0].c_str()});
    EXPECT_EQ(::Setup->PowerlineNew, std::vector<std::string>{"00:21:31:41:51:03"});
    std::vector<std::string> stored;
    RegReadPowerlineDaks(stored);
    // Only the key the router took is stored as registered.
    EXPECT_EQ(stored, (std::vector<std::string>{kTakenKey}));
    std::string storedNmk;
    RegReadPowerlineNmk(storedNmk, "none");
    EXPECT_EQ(storedNmk, kFirstNmk);
    std::vector<std::string> macs;
    RegReadPowerlineMacs(macs);
    EXPECT_EQ(macs.size(), 3u);
    wizard.Exit();
    ExpectNoSecretIn(wizard, {kFirstNmk, kTakenKey, "QRST-UVWX-YZAB-CDEF", "qrst-uvwx-yzab-cdef"});
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  std::vector<std::string> expected = kFirstReading;
  for (const std::string& line :
       {"plc nmk set " + kFirstNmk, std::string("plc nmk save"), "plc dak add " + kTakenKey,
        std::string("plc dak add QRST-UVWX-YZAB-CDEF"), std::string("plc switch off"),
        std::string("plc switch on"), std::string("plc disp")})
    expected.push_back(line);
  EXPECT_EQ(PlcLines(walk.device.Lines()), expected) << E2eListing(walk.device.Lines());
  PrintWalkTime("first", started);
}

// "Выключить" on the adapter page: the router's powerline part, and every adapter's link with it,
// goes off only once the user said "Да" to the question.
TEST_F(Powerline, TheFirstGenerationRouterSwitchesOffOnlyAfterYes) {
  E2eWalk walk(kFirstGeneration);
  walk.Run([&](E2eWizard& wizard) {
    OpenTheAdapterPage(wizard);
    if (HasFatalFailure()) return;
    wizard.answer = false;
    ASSERT_TRUE(wizard.Press("PW_OFF"));
    ASSERT_EQ(wizard.asked.size(), 1u);
    EXPECT_TRUE(wizard.asked[0].startsWith(QString::fromUtf8("Выключить сеть powerline?")));
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_MacList")) << "\"Нет\" stays on the page";
    wizard.answer = true;
    ASSERT_TRUE(wizard.Press("PW_OFF"));
    ASSERT_EQ(wizard.asked.size(), 2u);
    ASSERT_TRUE(E2eWaitUntil([&] { return wizard.PageId() != E2eStep("PW1_MacList"); }, kChainMs));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW1_MacList"), "PW1_SetOff");
    wizard.Exit();
  });
  // The reading, then one switch-off: the one after "Да".
  std::vector<std::string> expected = kFirstReading;
  expected.push_back("plc switch off");
  EXPECT_EQ(PlcLines(walk.device.Lines()), expected) << E2eListing(walk.device.Lines());
}

// The password and keys of an earlier run are kept while the part is back on the default
// password: they are written again without a page, and the re-check finds the adapter.
TEST_F(Powerline, TheFirstGenerationRouterRestoresTheRegisteredNetwork) {
  E2eWalk walk(kFirstGeneration);
  walk.Run([&](E2eWizard& wizard) {
    RegWritePowerlineNmk(kFirstNmk);
    RegWritePowerlineMacs(kFirstListing);
    RegWritePowerlineDaks({kTakenKey});
    OpenTheAdapterPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_New", kChainMs));
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "PW1_MacListCheck"), "PW1_CheckRegEncrypt");
    EXPECT_EQ(E2eStepAfter(steps, "PW1_CheckRegEncrypt"), "PW1_Setup");
    EXPECT_EQ(::Setup->Nmk, kFirstNmk);
    EXPECT_TRUE(::Setup->DakErrors.empty());
    E2eExpectPageSays(wizard, {"00:21:31:41:51:03"});
    wizard.Exit();
    ExpectNoSecretIn(wizard, {kFirstNmk, kTakenKey});
  });
  std::vector<std::string> expected = kFirstReading;
  for (const std::string& line :
       {"plc nmk set " + kFirstNmk, std::string("plc nmk save"), "plc dak add " + kTakenKey,
        std::string("plc switch off"), std::string("plc switch on"), std::string("plc disp")})
    expected.push_back(line);
  EXPECT_EQ(PlcLines(walk.device.Lines()), expected) << E2eListing(walk.device.Lines());
}

// The ENCRYPT buttons chosen but not pressed (the part is still in sync) lead to the key page;
// from the adapter page the part is switched off. Neither path writes a password or a key.
TEST_F(Powerline, TheFirstGenerationButtonsAndSwitchingOffWriteNoKey) {
  E2eWalk walk(kFirstGeneration);
  walk.Run([&](E2eWizard& wizard) {
    OpenTheAdapterPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Tick("rbHQL_PW_ENCRYPT", true);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_EncryptButtons", kChainMs));
    wizard.Shot("first-buttons");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_ListDAK", kChainMs));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW1_CheckEncryptManual"), "PW1_ListDAK");

    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_MacList", kChainMs));
    ASSERT_TRUE(wizard.Press("PW_OFF"));
    ASSERT_TRUE(E2eOnPage(wizard, "PW1_Off", kChainMs));
    wizard.Shot("first-off");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW1_SetOff"), "PW1_CheckIptv");
    wizard.Exit();
  });
  const std::vector<std::string> plc = PlcLines(walk.device.Lines());
  ASSERT_FALSE(plc.empty());
  EXPECT_EQ(plc.back(), "plc switch off") << E2eListing(walk.device.Lines());
  for (const std::string& line : plc) {
    EXPECT_NE(line.rfind("plc nmk set", 0), 0u) << line;
    EXPECT_NE(line.rfind("plc dak add", 0), 0u) << line;
  }
}

const std::string kSecondNmk = "Kvartira-5312";
const std::string kOnceRefusedKey = "QRST-UVWX-YZAB-CDEF";

// The dialog in the secured mode with a typed password; a key added from it is refused once and
// taken at the second try, and the password and the key are written with the mode.
TEST_F(Powerline, TheSecondGenerationRouterRegistersAKeyFromItsDialog) {
  const auto started = std::chrono::steady_clock::now();
  E2eWalk walk("R-5312PW");
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
    ASSERT_TRUE(E2eOnPage(wizard, "PW2_Main", kChainMs));
    EXPECT_EQ(::Setup->PowerlineFound,
              (std::vector<std::string>{"00:21:31:41:52:01", "00:21:31:41:52:02"}));
    EXPECT_EQ(::Setup->PrevNmk, "HomePlugAV");
    EXPECT_EQ(::Setup->HpavMode, 1) << "the open network";
    wizard.Shot("second-dialog");
    wizard.Choose("cbPW_MODE", QStringLiteral("Защищённая сеть (ключ назначаете вы)"));
    wizard.Fill("edNMK", QString::fromStdString(kSecondNmk));
    auto* add = qobject_cast<QPushButton*>(wizard.Field("sbAddDAK"));
    ASSERT_NE(add, nullptr);
    add->click();

    ASSERT_TRUE(E2eOnPage(wizard, "PW2_DakAdd", kChainMs));
    TypeKey(wizard, {"QRST", "UVWX", "YZAB", "CDEF"});
    wizard.Shot("second-key");
    ASSERT_TRUE(wizard.Next());
    // Refused once, taken at the second try: back in the dialog with the key listed and the
    // typed password kept.
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("PW2_Main") && !::Setup->PowerlineDaks.empty();
    })) << "the screen shows "
        << wizard.PageName();
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW2_DakSetup"), "PW2_Main");
    EXPECT_EQ(::Setup->PowerlineDaks, std::vector<std::string>{kOnceRefusedKey});
    auto* keys = qobject_cast<QListWidget*>(wizard.Field("lbDAK"));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 1);
    EXPECT_EQ(keys->item(0)->text().toStdString(), kOnceRefusedKey);
    auto* nmk = qobject_cast<QLineEdit*>(wizard.Field("edNMK"));
    ASSERT_NE(nmk, nullptr);
    EXPECT_EQ(nmk->text().toStdString(), kSecondNmk);
    wizard.Shot("second-dialog-with-key");
    // One key for two adapters found: the dialog asks whether every device is registered.
    wizard.answer = true;
    const std::size_t askedBefore = wizard.asked.size();
    ASSERT_TRUE(wizard.Next());
    EXPECT_GT(wizard.asked.size(), askedBefore) << "the unregistered adapters' question";

    ASSERT_TRUE(E2eOnPage(wizard, "PW2_Done", kChainMs));
    wizard.Shot("second-done");
    E2eExpectPageSays(wizard, {"Защищённая сеть"});
    EXPECT_TRUE(::Setup->DakErrors.empty());
    std::vector<std::string> stored;
    RegReadPowerlineDaks(stored);
    EXPECT_EQ(stored, std::vector<std::string>{kOnceRefusedKey});
    wizard.Exit();
    ExpectNoSecretIn(wizard, {kSecondNmk, kOnceRefusedKey});
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  const std::string addKey = "plc dak add " + kOnceRefusedKey;
  const std::vector<std::string> expected = {
      // The reading: switched on, the encryption state, the restart and listing, the password.
      "plc status", "plc switch on", "plc encrypt get", "plc switch off", "plc switch on",
      "plc disp", "plc nmk get",
      // The key added from the dialog: refused, then taken.
      addKey, addKey,
      // The mode's password and the registered key, then the listing again.
      "plc nmk set " + kSecondNmk, "plc nmk save", addKey, "plc switch off", "plc switch on",
      "plc disp",
      // Whether the part is on.
      "plc status"};
  EXPECT_EQ(PlcLines(walk.device.Lines()), expected) << E2eListing(walk.device.Lines());
  PrintWalkTime("second", started);
}

// A device added from the key list: its key, typed in lower case on the key page, is sent in upper
// case, refused once and taken at the second try, and comes back on the list beside the stored
// one, taken and kept in the registry; the list's NEXT then has no key left to send.
TEST_F(Powerline, AKeyAddedFromTheKeyListIsTakenAtTheSecondTry) {
  const auto started = std::chrono::steady_clock::now();
  E2eWalk walk("VRX718S EE");
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    RegWritePowerlineDaks({kTakenKey});
    ToTheModePage(wizard);
    if (HasFatalFailure()) return;
    SecureToTheKeyList(wizard);
    if (HasFatalFailure()) return;
    auto* list = qobject_cast<QListWidget*>(wizard.Field("lbDAK"));
    auto* add = qobject_cast<QPushButton*>(wizard.Field("sbAdd"));
    auto* remove = qobject_cast<QPushButton*>(wizard.Field("sbDel"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(ListedKeys(*list), std::vector<std::string>{kTakenKey});
    add->click();

    ASSERT_TRUE(E2eOnPage(wizard, "PW3_DakAdd", kChainMs));
    for (int i = 1; i <= 4; ++i) {
      auto* edit = qobject_cast<QLineEdit*>(wizard.Field(QStringLiteral("edDAK%1").arg(i)));
      ASSERT_NE(edit, nullptr);
      EXPECT_TRUE(edit->text().isEmpty()) << "a new key starts empty";
    }
    TypeKey(wizard, {"qrst", "uvwx", "yzab", "cdef"});
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    EXPECT_TRUE(wizard.Button("NEXT")->isEnabled());
    wizard.Shot("key-add");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "PW3_DakList", kChainMs));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "PW3_DakSetup"), "PW3_DakList");
    const std::vector<std::string> both = {kTakenKey, kRefusedOnceKey};
    ASSERT_EQ(ListedKeys(*list), both);
    for (int row = 0; row < list->count(); ++row)
      EXPECT_TRUE(list->item(row)->data(Qt::UserRole + 1).toBool()) << "taken: " << row;
    EXPECT_FALSE(remove->isVisible());
    EXPECT_TRUE(::Setup->DakErrors.empty());
    EXPECT_EQ(::Setup->PowerlineDaks, both);
    std::vector<std::string> stored;
    RegReadPowerlineDaks(stored);
    EXPECT_EQ(stored, both) << "COUNT_DAK 2";
    wizard.Shot("key-list-with-the-added-key");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "PW3_Done", kChainMs));
    wizard.Shot("done");
    EXPECT_NE(wizard.ReadFile("LOG.TXT").find("Second try.."), std::string::npos);
    ExpectNoSecretIn(wizard, {kRouterNmk, kTakenKey, kRefusedOnceKey, "qrst-uvwx-yzab-cdef"});
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  // The key step's own session: the typed key in upper case, then once more after the refusal.
  const std::string addLine = "plc dak add " + kRefusedOnceKey;
  const auto added = E2eSessionsWith(walk.device, addLine);
  ASSERT_EQ(added.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(E2eMissingInOrder(added.front(), {addLine, addLine}), "") << E2eListing(added.front());
  // Over the whole run: the mode, the stored key, the added key twice, and nothing after it.
  const std::vector<std::string> expected = {"plc switch on", "plc nmk set " + kRouterNmk,
                                             "plc nmk save",  "plc dak add " + kTakenKey,
                                             addLine,         addLine};
  EXPECT_EQ(PlcLinesFromSwitchOn(walk.device.Lines()), expected) << E2eListing(walk.device.Lines());
  std::cout << "The key-adding walk took "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s\n";
}

}  // namespace

}  // namespace powerline_walk
