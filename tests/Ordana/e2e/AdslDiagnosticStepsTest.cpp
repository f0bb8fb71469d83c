// The steps of the ADSL diagnostics that decide after the line rates, end to end against the
// sample R-5300: the channel's WAN address polled before any dial (found: the Internet works; none
// after its rounds: the dial trace), the PPPoE pass-through that a tariff asks for switched on
// for the PC to dial, and a redial that got through kept up on the channel before the Internet is
// checked again.
#include <gtest/gtest.h>

#include <QTextBrowser>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ordana/engine/codec/TextCodec.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace adsl_diagnostic_steps_walk {

using netlab::NetLab;

namespace {

// The sample R-5300's profile with the rules of these commands taken out and `rules` added.
std::string SampleWith(const std::string& directory, const std::string& name,
                       const std::vector<std::string>& dropped, const std::string& rules) {
  std::ifstream in(E2eDevice::ModelProfile("R-5300"));
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  for (const std::string& section : dropped)
    for (auto at = profile.find(section); at != std::string::npos; at = profile.find(section)) {
      const auto next = profile.find("\n[", at + 1);
      profile.erase(at, next == std::string::npos ? std::string::npos : next + 1 - at);
    }
  profile += "\n" + rules;
  const std::string path = directory + "/" + name + ".profile";
  std::ofstream(path) << profile;
  return path;
}

std::ptrdiff_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? -1 : at - lines.begin();
}

// The set-up of the sample tariff with this password up to the PPPoE failure page, then its
// diagnostics; true once the page of step `endStep` is on the screen.
bool DiagnoseUpTo(E2eWizard& wizard, const QString& password, int32_t endStep) {
  E2eWalkToTheTariff(wizard);
  E2eEnterLogin(wizard, "alice", password);
  if (!wizard.WaitForPage(E2eStep("PPPoEFailure"), 240000)) return false;
  return wizard.Press("DIAG") && wizard.WaitForPage(endStep, 240000);
}

// The program folder's provider database with the first channel's PPPoE pass-through asked for
// (the channel of the tariff "Базовый"), in the program's own coded form.
bool AskForPassThrough(E2eWizard& wizard) {
  const auto coded = [](const char* ascii) {
    const std::u16string units = textcodec::Encode(std::u16string(ascii, ascii + strlen(ascii)));
    return std::string(units.begin(), units.end());
  };
  const std::string from = coded("PPPoE_pass_through") + "=\"" + coded("False") + "\"";
  const std::string to = coded("PPPoE_pass_through") + "=\"" + coded("True") + "\"";
  const std::string path = (wizard.ProgramDir() + "/provider.xml").toStdString();
  std::string text = wizard.ReadFile("provider.xml");
  const auto at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return true;
}

using AdslDiagnosticSteps = E2eWalkTest;

// The provider gave the channel its address, but its name server did not answer the set-up's
// check: the diagnostics find the address on the PPP interface and end on the success page
// without dialling.
TEST_F(AdslDiagnosticSteps, TheChannelsWanAddressEndsTheDiagnosticsWithoutADial) {
  NetLab lab;
  E2eDevice device(lab,
                   SampleWith(lab.WorkDirectory(), "r5300-no-names", {"[command ip dns query *]"},
                              "[command ip dns query *]\n"
                              "reply = DNS query failed: no name server answered\n"));
  E2eRun(lab, [&](E2eWizard& wizard) {
    ASSERT_TRUE(DiagnoseUpTo(wizard, "Pa55-word", E2eStep("InternetConnectionSuccess")))
        << "ended on step " << wizard.PageId();
    wizard.Shot("diag-wan-address");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "Diag_WanAddress"), "InternetConnectionSuccess");
    EXPECT_NE(wizard.ReadFile("LOG.TXT").find("203.0.113.70"), std::string::npos)
        << "the address found is the device's reply in the log";
    wizard.Exit();
  });
  const std::vector<std::string> all = device.Lines();
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  EXPECT_EQ(E2eMissingInOrder(diagnostics,
                              {"wan adsl status", "wan adsl linedata far", "ip ifconf poe0"}),
            "")
      << E2eListing(all);
  EXPECT_EQ(CountOf(diagnostics, "ip ifconf poe0"), 1) << "the first poll found the address";
  for (const std::string& line : diagnostics)
    EXPECT_NE(line.rfind("poe dial", 0), 0u) << "no dial once the address is there: " << line;
}

// A refused login leaves the channel without an address: the poll runs its rounds on the one
// channel of the tariff and then hands over to the dial trace, which finds the refusal.
TEST_F(AdslDiagnosticSteps, WithoutAWanAddressThePollHandsOverToTheDialTrace) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    ASSERT_TRUE(DiagnoseUpTo(wizard, "wrong-pass", E2eStep("DiagIncorrectLoginPassword")))
        << "ended on step " << wizard.PageId();
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "Diag_WanAddress"), "DiagTraceDial");
    wizard.Exit();
  });
  const std::vector<std::string> all = walk.device.Lines();
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  ASSERT_FALSE(diagnostics.empty()) << E2eListing(all);
  // Round 0 and ten more, one poll of the one channel each, all before the dial.
  EXPECT_EQ(CountOf(diagnostics, "ip ifconf poe0"), 11) << E2eListing(diagnostics);
  const auto dial = IndexOf(diagnostics, "poe dial 1");
  ASSERT_GE(dial, 0) << E2eListing(diagnostics);
  EXPECT_LT(IndexOf(diagnostics, "ip ifconf poe0"), dial);
  EXPECT_EQ(std::find(diagnostics.begin() + dial, diagnostics.end(), "ip ifconf poe0"),
            diagnostics.end())
      << "no poll after the dial";
}

// A tariff that asks for PPPoE pass-through: the diagnostics switch it on at the device instead
// of dialling, and the page tells the user to dial from the PC.
TEST_F(AdslDiagnosticSteps, ATariffThatPassesPppoeThroughHasItSwitchedOnForThePc) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    ASSERT_TRUE(AskForPassThrough(wizard)) << "the sample tariff has no pass-through key";
    ASSERT_TRUE(DiagnoseUpTo(wizard, "wrong-pass", E2eStep("DiagPassThrough")))
        << "ended on step " << wizard.PageId();
    wizard.Shot("diag-pass-through");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "DiagADSLSpeed"), "Diag_PppoePassThrough");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "Diag_PppoePassThrough"), "DiagPassThrough");
    const QString page = wizard.Main().findChild<QTextBrowser*>()->toPlainText();
    EXPECT_TRUE(page.contains(QString::fromUtf8("пропускало к провайдеру подключение компьютера")))
        << page.toStdString();
    EXPECT_NE(wizard.Button("MENU"), nullptr);
    wizard.Exit();
  });
  const std::vector<std::string> all = walk.device.Lines();
  EXPECT_EQ(CountOf(all, "wan pppoe passthrough off"), 0)
      << "the set-up leaves on the pass-through its tariff asks for";
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  const auto sessions = E2eSessionsWith(walk.device, "wan pppoe passthrough on");
  ASSERT_EQ(sessions.size(), 1u) << E2eListing(all);
  EXPECT_EQ(E2eMissingInOrder(sessions.front(),
                              {"wan pppoe passthrough index 1", "wan pppoe passthrough on",
                               "wan pppoe passthrough save"}),
            "")
      << E2eListing(sessions.front());
  EXPECT_EQ(E2eMissingInOrder(diagnostics, {"wan adsl linedata far", "wan pppoe passthrough on"}),
            "")
      << E2eListing(all);
  for (const std::string& line : diagnostics) {
    EXPECT_NE(line.rfind("poe dial", 0), 0u) << "the PC dials, not the device: " << line;
    EXPECT_NE(line, "ip ifconf poe0") << "no WAN address of the device's own to wait for";
  }
}

// The provider answers only a dial by the channel's name: the first dial and the channel state
// find nothing, the redial gets through, and the channel is then kept up with the model's own
// commands (the trace left it so) before the Internet is checked again and found working.
TEST_F(AdslDiagnosticSteps, ARedialThatGotThroughIsKeptUpAndTheInternetCheckedAgain) {
  NetLab lab;
  E2eDevice device(lab, SampleWith(lab.WorkDirectory(), "r5300-redial",
                                   {"[command ip dns query *]", "[command poe dial *]",
                                    "[command ip ifconf poe*]", "[command wan node disp *]"},
                                   R"([command poe dial 1]
reply = remote node is connecting
[command poe dial *]
set = redialled yes
reply = remote node is connecting
[command ip dns query *]
when = redialled=yes
reply = Name: www.routelynx.example
reply = IP address: 203.0.113.7
[command ip dns query *]
reply = DNS query failed: no PPP session
[command ip ifconf poe*]
reply = poe0: mtu 1492 <POINTOPOINT>
reply = inet 0.0.0.0, netmask 0.0.0.0
[command wan node disp *]
reply = ADSL state: 0 (idle)
)"));
  E2eRun(lab, [&](E2eWizard& wizard) {
    ASSERT_TRUE(DiagnoseUpTo(wizard, "Pa55-word", E2eStep("InternetConnectionSuccess")))
        << "ended on step " << wizard.PageId();
    wizard.Shot("diag-kept-up");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "DiagTraceDial2"), "Diag_KeepUp");
    EXPECT_EQ(E2eStepAfter(steps, "Diag_KeepUp"), "CheckInternet")
        << "no restart for a PPPoE channel: the check follows";
    wizard.Exit();
  });
  const std::vector<std::string> all = device.Lines();
  // The set-up's script wrote the tariff's nailed-up line in its own session; the step's is the
  // last.
  const auto sessions = E2eSessionsWith(device, "wan node nailedup yes");
  ASSERT_EQ(sessions.size(), 2u) << E2eListing(all);
  EXPECT_EQ(
      E2eMissingInOrder(sessions.back(), {"sys syslog off", "wan pppoe drop", "wan node index 1",
                                          "wan node nailedup yes", "wan node save"}),
      "")
      << E2eListing(sessions.back());
  // After the trace's own closing lines, and before the Internet check that follows it.
  const std::vector<std::string> diagnostics = E2eAfterTheSetUpsCheck(all);
  EXPECT_EQ(E2eMissingInOrder(
                diagnostics, {"poe dial \"PVC_1\"", "wan node nailedup on", "wan node nailedup yes",
                              "ip dns query search.routelynx.example"}),
            "")
      << E2eListing(diagnostics);
}

}  // namespace

}  // namespace adsl_diagnostic_steps_walk
