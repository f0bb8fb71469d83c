// The sample powerline bridge PLA-200 from its own main menu, with the whole wizard in the lab's
// PC namespace: the powerline restarted, the network password and two device keys typed (the
// second in lower case and left in the edits), checked and written to the bridge in upper case,
// and the password kept in PW.xml. A password the bridge rule refuses goes back to the key page
// with its note, and no key line reaches the bridge.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXML.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/NetLab.h"

using netlab::NetLab;

namespace {

const char* const kBridge = "PLA-200";
// The bridge's chain of the sample scenario (data/steps.xml, steps 3500-3506).
constexpr int32_t kBranch = 3500;
constexpr int32_t kKeyPage = 3503;
constexpr int32_t kDone = 3506;
const QString kNmkRefused =
    QStringLiteral("Пароль сети (NMK) может содержать только латинские буквы, цифры и знак «-».");

class Powerline : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

void TypeKey(E2eWizard& wizard, const std::vector<QString>& groups) {
  for (int i = 0; i < 4; ++i) wizard.Fill(QStringLiteral("edDAK%1").arg(i + 1), groups[i]);
}

// From the main menu to the key page, the two keys and the password typed, then Next.
void TypeTheKeys(E2eWizard& wizard, const QString& nmk) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Powerline"));
  ASSERT_TRUE(wizard.WaitForPage(kKeyPage)) << "the screen shows " << wizard.PageName();
  TypeKey(wizard, {"ABCD", "EFGH", "IJKL", "MNOP"});
  QPushButton* add = E2eNewest<QPushButton>(wizard, "btAdd");
  ASSERT_NE(add, nullptr);
  add->click();
  TypeKey(wizard, {"qrst", "uvwx", "yzab", "cdef"});
  wizard.Fill("edNMK", nmk);
  wizard.Shot("keys");
  ASSERT_TRUE(wizard.Next());
}

void ExpectNoKeyIn(const std::string& text, const std::string& what) {
  for (const char* secret : {"ABCD-EFGH-IJKL-MNOP", "QRST-UVWX-YZAB-CDEF", "qrst-uvwx-yzab-cdef",
                             "Dom-4521", "Dom 4521"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << what;
}

TEST_F(Powerline, TheBridgeGetsTheTypedKeys) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile(kBridge));
  const std::string before = E2ePcState(lab);
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        TypeTheKeys(wizard, "Dom-4521");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.WaitForPage(kDone)) << "the screen shows " << wizard.PageName();
        wizard.Shot("done");
        EXPECT_EQ(::Setup->PowerlineDaks,
                  (std::vector<std::string>{"ABCD-EFGH-IJKL-MNOP", "qrst-uvwx-yzab-cdef"}));
        EXPECT_EQ(::Setup->PowerlineCheck, 0);
        EXPECT_EQ(wizard.FileMode("PW.xml"), 0600);
        const std::string stored = wizard.ReadFile("PW.xml");
        EXPECT_NE(stored.find(EncodeText("Dom-4521").toStdString()), std::string::npos) << stored;
        ExpectNoKeyIn(wizard.ReadFile("LOG.TXT"), "LOG.TXT");
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  EXPECT_EQ(E2ePcState(lab), before);

  const auto written = E2eSessionsWith(device, "plc confignmk save");
  ASSERT_EQ(written.size(), 1u) << E2eListing(device.Lines());
  EXPECT_EQ(
      E2eMissingInOrder(written.front(), {"sys atsh", "plc setnmk Dom-4521 ABCD-EFGH-IJKL-MNOP",
                                          "plc setnmk Dom-4521 QRST-UVWX-YZAB-CDEF",
                                          "plc confignmk Dom-4521", "plc confignmk save"}),
      "")
      << E2eListing(written.front());
  // The restart before the key page: off, on, then the station table.
  const auto restarted = E2eSessionsWith(device, "plc disp");
  ASSERT_EQ(restarted.size(), 1u) << E2eListing(device.Lines());
  EXPECT_EQ(E2eMissingInOrder(restarted.front(), {"plc switch off", "plc switch on", "plc disp"}),
            "")
      << E2eListing(restarted.front());
}

TEST_F(Powerline, APasswordWithABlankGoesBackToTheKeyPage) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile(kBridge));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        TypeTheKeys(wizard, "Dom 4521");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(E2eWaitUntil([&] {
          return wizard.PageId() == kKeyPage && E2ePageShowsLabel(wizard, kNmkRefused);
        })) << "the screen shows "
            << wizard.PageName();
        wizard.Shot("nmk-refused");
        // The bridge's device line leads to its own branch page.
        ASSERT_TRUE(wizard.Menu());
        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
        ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
        ASSERT_TRUE(wizard.WaitForPage(kBranch)) << "the screen shows " << wizard.PageName();
        wizard.Shot("branch");
        EXPECT_EQ(::Setup->PowerlineCheck, 2);
        const std::vector<std::string> steps = E2eStepsRun(wizard);
        EXPECT_EQ(E2eStepAfter(steps, "PW_CheckDAK"), "PW_ListDAK");
        ExpectNoKeyIn(wizard.ReadFile("LOG.TXT"), "LOG.TXT");
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  for (const std::string& line : device.Lines())
    EXPECT_EQ(line.rfind("plc setnmk", 0), std::string::npos) << line;
}

}  // namespace
