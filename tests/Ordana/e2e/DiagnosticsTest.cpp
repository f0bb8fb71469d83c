// The diagnostics branch of the sample scenario end to end: a wrong PPP password ends the set-up
// on the PPPoE failure page; its diagnostics write the login again, wait for the ADSL line (which
// trains only after the modulation changed to T1.413) and dial, and the CHAP refusal in the dial
// answer names the wrong password.
#include <gtest/gtest.h>

#include <QTextBrowser>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/shell/TfmMAIN.h"

using netlab::NetLab;

namespace {

// The sample R-5300 whose line stays down until the modulation is T1.413 and whose provider
// refuses the PPP login.
std::string TrainsOnlyOnT1413(const std::string& directory) {
  std::ifstream in(E2eDevice::ModelProfile("R-5300"));
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  for (const char* section :
       {"[command wan adsl status]", "[command wan adsl opencmd *]", "[command poe dial *]"}) {
    for (auto at = profile.find(section); at != std::string::npos; at = profile.find(section)) {
      const auto next = profile.find("\n[", at + 1);
      profile.erase(at, next == std::string::npos ? std::string::npos : next + 1 - at);
    }
  }
  profile += R"(
[command wan adsl opencmd *]
capture = modulation
reply = OK
[command wan adsl opencmd]
reply = modulations: multimode gdmt t1.413 adsl2plus
[command wan adsl open]
reply = OK
[command wan adsl close]
reply = OK
[command wan adsl status]
when = modulation=t1.413
reply = current modem status: ADSL line is up
[command wan adsl status]
reply = current modem status: ADSL line is down
[command poe dial *]
reply = remote node is connecting
reply = CHAP login to remote failed
)";
  const std::string path = directory + "/r5300-t1413.profile";
  std::ofstream(path) << profile;
  return path;
}

// The sample R-5300 whose provider never answers a dial.
std::string WithASilentProvider(const std::string& directory) {
  std::ifstream in(E2eDevice::ModelProfile("R-5300"));
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  const std::string answers = "ppp-server = answers";
  const auto at = profile.find(answers);
  if (at == std::string::npos) return {};
  profile.replace(at, answers.size(), "ppp-server = silent");
  const std::string path = directory + "/r5300-silent-provider.profile";
  std::ofstream(path) << profile;
  return path;
}

// The set-up with a wrong PPP password, then its diagnostics (whose line checks wait minutes of
// the wizard's time); true when they end on the page of the refused login.
bool DiagnoseAWrongPassword(E2eWizard& wizard) {
  E2eWalkToTheTariff(wizard);
  E2eEnterLogin(wizard, "alice", "wrong-pass");
  if (!wizard.WaitForPage(E2eStep("PPPoEFailure"), 240000)) return false;
  return wizard.Press("DIAG") && wizard.WaitForPage(E2eStep("DiagIncorrectLoginPassword"), 240000);
}

using Diagnostics = E2eWalkTest;

TEST_F(Diagnostics, AWrongPasswordIsFoundThroughTheLineCheckAndTheDialTrace) {
  NetLab lab;
  E2eDevice device(lab, TrainsOnlyOnT1413(lab.WorkDirectory()));
  E2eRun(lab, [&](E2eWizard& wizard) {
    ASSERT_TRUE(DiagnoseAWrongPassword(wizard)) << "ended on step " << wizard.PageId();
    wizard.Shot("diag-wrong-password");
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find("wrong-pass"), std::string::npos);
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  // The diagnostics' own lines come after the Internet check that ended the set-up: the set-up's
  // own login lines must not stand in for the ones the diagnostics write again.
  const std::vector<std::string> all = device.Lines();
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  ASSERT_FALSE(diagnostics.empty()) << E2eListing(all);
  const std::vector<std::string> expected = {
      // the login written again, the line down on the chosen modulation, then G.dmt, then T1.413
      "wan node ppp password wrong-pass", "wan node save", "wan adsl open", "wan adsl status",
      "wan adsl opencmd gdmt", "wan adsl status", "wan adsl opencmd t1.413", "wan adsl status",
      // the rates, then the dial that the provider refuses
      "wan adsl linedata far", "poe dial 1"};
  EXPECT_EQ(E2eMissingInOrder(diagnostics, expected), "") << E2eListing(all);
}

// The right login, but the provider never answers: the first dial finds no answer, the PPP
// channel is idle, so the diagnostics dial again on demand with the device's system log on; the
// dials find no answer round after round, the channel is put back to nailed-up, and the page says
// the provider did not answer.
TEST_F(Diagnostics, ASilentProviderIsDialledAgainAfterTheChannelStateAndEndsOnItsPage) {
  NetLab lab;
  const std::string profile = WithASilentProvider(lab.WorkDirectory());
  ASSERT_FALSE(profile.empty()) << "the sample R-5300 has no provider state";
  E2eDevice device(lab, profile);
  E2eRun(lab, [&](E2eWizard& wizard) {
    E2eWalkToTheTariff(wizard);
    E2eEnterLogin(wizard, "alice", "Pa55-word");
    ASSERT_TRUE(E2eOnPage(wizard, "PPPoEFailure", 240000)) << "ended on step " << wizard.PageId();
    ASSERT_TRUE(wizard.Press("DIAG"));
    ASSERT_TRUE(E2eOnPage(wizard, "DiagProviderNoAnswer", 240000))
        << "ended on step " << wizard.PageId();
    wizard.Shot("diag-silent-provider");
    EXPECT_NE(wizard.Button("MENU"), nullptr);
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("Pa55-word"), std::string::npos);
    // The dial answer and the channel state are the device's own replies in the log.
    EXPECT_NE(log.find("Dial no answer"), std::string::npos);
    EXPECT_NE(log.find("ADSL state: 0"), std::string::npos);
    wizard.Exit();
  });
  const std::vector<std::string> all = device.Lines();
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  ASSERT_FALSE(diagnostics.empty()) << E2eListing(all);
  const std::vector<std::string> expected = {
      // the first dial, then the state of the dial channel (the first channel, counted from 0)
      "poe dial 1", "wan node disp 0",
      // the channel on demand, the system log on, the drop, a dial by name and the query
      "wan node index 1", "wan node nailedup no", "wan node save", "sys syslog on",
      "wan pppoe drop", "poe dial \"PVC_1\"", "ip dns query search.routelynx.example",
      // no answer: the log off and the channel nailed up again
      "sys syslog off", "wan node index 1", "wan node nailedup on", "wan node ppp idletime 0",
      "wan node save"};
  EXPECT_EQ(E2eMissingInOrder(diagnostics, expected), "") << E2eListing(all);
  // The dial by name is tried again while the provider stays silent, a bounded number of times.
  const auto redials = std::count(diagnostics.begin(), diagnostics.end(), "poe dial \"PVC_1\"");
  EXPECT_GE(redials, 2) << E2eListing(all);
  EXPECT_LE(redials, 11) << E2eListing(all);
}

// The sample router as scripts/run starts it: its line is up at once, so the diagnostics read the
// rates and dial without trying other modulations, and the provider's refusal of the password
// ends on the page that says so, with the line's rates and the buttons it names.
TEST_F(Diagnostics, TheSampleRouterWithAWrongPasswordEndsOnTheRefusedLoginPage) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    ASSERT_TRUE(DiagnoseAWrongPassword(wizard)) << "ended on step " << wizard.PageId();
    wizard.Shot("diag-sample-wrong-password");
    const QString page = wizard.Main().findChild<QTextBrowser*>()->toPlainText();
    EXPECT_TRUE(page.contains(QString::fromUtf8("линия ADSL работает"))) << page.toStdString();
    // The rates devsim answers, each read from its own command's reply.
    EXPECT_TRUE(page.contains(QString::fromUtf8("приём 24000 кбит/с, передача 1024 кбит/с")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QString::fromUtf8("Меню"))) << page.toStdString();
    EXPECT_NE(wizard.Button("MENU"), nullptr);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan node ppp password wrong-pass", "wan adsl status",
                                      "wan adsl linedata far", "poe dial 1"}),
            "")
      << E2eListing(lines);
  // The set-up chose its modulation; the diagnostics found the line up and tried no other.
  for (const std::string& line : lines)
    EXPECT_TRUE(line.rfind("wan adsl opencmd", 0) != 0 || line == "wan adsl opencmd multimode")
        << "the line was up: " << line;
}

}  // namespace
