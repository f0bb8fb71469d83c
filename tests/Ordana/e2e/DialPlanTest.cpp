// The telephony line of the sample VoIP gateway R-5301VL-Q1 as a user meets it: the city line's
// dialling type read from the gateway, the place from the dial-code database or a typed city code,
// the routes of local and long-distance calls, the gateway's outgoing-call policies written in one
// session, and the dial-rule player trying numbers under the rules just written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace dial_plan_walk {

using netlab::NetLab;

namespace {

const char* const kGateway = "R-5301VL-Q1";

using DialPlan = E2eWalkTest;

// One policy as the gateway receives it: the candidate number, the primary route with its
// substitution and the second route with its own ("" for an empty one, as it is sent).
struct Policy {
  std::string number;
  int primary;
  std::string primarySubst;
  int second;
  std::string secondSubst;
};

// The whole write: the city line's dialling type, the old policies freed, the plan's rules packed
// at the top of the wizard's 20 slots, and every other slot of the 28 emptied.
std::vector<std::string> TheWrite(const std::string& dialType, const std::vector<Policy>& rules) {
  std::vector<std::string> lines = {"voice config pstn index 1",
                                    "voice config pstn dialtype 1 " + dialType,
                                    "voice config pstn save 1", "voice config outcallpolicy free"};
  const auto slot = [&](int i, bool active, const Policy& p) {
    const std::string at = " " + std::to_string(i);
    const std::string head = "voice config outcallpolicy ";
    lines.push_back(head + "index" + at);
    lines.push_back(head + "active" + at + (active ? " 1" : " 0"));
    lines.push_back(head + "candidatenum" + at + " " + p.number);
    lines.push_back(head + "primaryroute" + at + " " + std::to_string(p.primary));
    lines.push_back(head + "primarysubsti" + at + " " + p.primarySubst);
    lines.push_back(head + "secondroute" + at + " " + std::to_string(p.second));
    lines.push_back(head + "secondsubsti" + at + " " + p.secondSubst);
    lines.push_back(head + "save" + at);
  };
  const int j = static_cast<int>(rules.size());
  for (int k = 0; k < j; ++k) slot(21 - j + k, true, rules[static_cast<std::size_t>(k)]);
  const Policy empty{"\"\"", 0, "\"\"", 0, "\"\""};
  for (int i = 1; i <= 20 - j; ++i) slot(i, false, empty);
  for (int i = 21; i <= 28; ++i) slot(i, false, empty);
  return lines;
}

// The lines of the one session that freed the policies, from its first line of the write on, as
// many as the expected write has; nothing more is written in that session.
std::vector<std::string> TheWriteReceived(const E2eDevice& device, std::size_t count) {
  const auto sessions = E2eSessionsWith(device, "voice config outcallpolicy free");
  EXPECT_EQ(sessions.size(), 1u) << "one write: " << E2eListing(device.Lines());
  if (sessions.empty()) return {};
  const auto& session = sessions.front();
  const auto first = std::find(session.begin(), session.end(), "voice config pstn index 1");
  const auto available = static_cast<std::size_t>(session.end() - first);
  const auto end = first + static_cast<std::ptrdiff_t>(std::min(count, available));
  EXPECT_TRUE(std::none_of(end, session.end(),
                           [](const std::string& line) { return line.rfind("voice ", 0) == 0; }))
      << "nothing written after the last slot: " << E2eListing(session);
  return {first, end};
}

void Pick(E2eWizard& wizard, const char* combo, const char* item) {
  auto* box = E2eOn<QComboBox>(wizard, combo);
  ASSERT_NE(box, nullptr) << "no list " << combo;
  const int at = box->findText(QString::fromUtf8(item));
  ASSERT_GE(at, 0) << "no " << item << " in " << combo;
  box->setCurrentIndex(at);
  emit box->activated(at);  // what a pick from the list does, beyond the index
  QApplication::processEvents();
}
void Type(E2eWizard& wizard, const char* edit, const char* text) {
  auto* line = E2eOn<QLineEdit>(wizard, edit);
  ASSERT_NE(line, nullptr) << "no edit " << edit;
  line->setFocus();
  line->selectAll();
  line->del();
  QTest::keyClicks(line, QString::fromUtf8(text));
}
void Set(E2eWizard& wizard, const char* button, bool on) {
  auto* control = E2eOn<QAbstractButton>(wizard, button);
  ASSERT_NE(control, nullptr) << "no button " << button;
  if (control->isChecked() != on) control->click();
  ASSERT_EQ(control->isChecked(), on) << button;
}

// The player's result lines, whether the first is red, and whether the number is locked.
struct Verdict {
  std::string line1, line2;
  bool red = false;
  bool locked = false;
};
Verdict Shown(E2eWizard& wizard) {
  auto* first = E2eOn<QLabel>(wizard, "laMes1");
  auto* second = E2eOn<QLabel>(wizard, "laMes2");
  auto* number = E2eOn<QLineEdit>(wizard, "edNUMBER");
  if (!first || !second || !number) return {"no result lines", "", false, false};
  return {first->text().toStdString(), second->text().toStdString(),
          first->palette().color(QPalette::WindowText) == QColor(255, 0, 0), !number->isEnabled()};
}

// Dials on the player's keypad once it takes keys again (a verdict locks it for a while).
void Dial(E2eWizard& wizard, const std::string& number) {
  auto* edit = E2eOn<QLineEdit>(wizard, "edNUMBER");
  ASSERT_NE(edit, nullptr) << "no player on the screen";
  ASSERT_TRUE(E2eWaitUntil([&] { return edit->isEnabled(); }, 20000)) << "the keypad stays locked";
  for (const char digit : number) {
    auto* key = E2eOn<QAbstractButton>(wizard, ("sb" + std::string(1, digit)).c_str());
    ASSERT_NE(key, nullptr) << "no key " << digit;
    ASSERT_TRUE(key->isEnabled()) << "locked before " << digit;
    key->click();
  }
  QApplication::processEvents();
}

// From the main menu's telephony line to the dialling type page, which shows the type the gateway
// answered: pulse.
void OpenTelephony(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Telephony"));
  ASSERT_TRUE(E2eOnPage(wizard, "Voip_DialMode"));
  auto* pulse = E2eOn<QRadioButton>(wizard, "rbVOGSIP_PULSE");
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->isChecked()) << "the gateway's own type";
  wizard.Shot("dial-mode");
}

// The long-distance page, then the check of the gateway's policies and the write: ends on the
// player.
void WriteTheRules(E2eWizard& wizard) {
  wizard.Shot("long-route");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Voip_PlayDialRules", 60000));
  wizard.Shot("player");
  const auto steps = E2eStepsRun(wizard);
  EXPECT_EQ(E2eStepAfter(steps, "Voip_IsNeedDialRules"), "Voip_SetDialRules") << "192 names Yes";
  EXPECT_EQ(E2eStepAfter(steps, "Voip_SetDialRules"), "Voip_PlayDialRules") << "193 names Next";
  ASSERT_NE(::Setup, nullptr);
  EXPECT_TRUE(::Setup->DialRulesSet);
}

TEST_F(DialPlan, TheChosenCityAndRoutesReachTheGatewayAsItsPolicies) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    OpenTelephony(wizard);
    if (HasFatalFailure()) return;
    Set(wizard, "rbVOGSIP_TONE", true);
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Voip_DialCodes"));
    Pick(wizard, "cbVOGSIP_COUNTRY", "Россия");
    Pick(wizard, "cbVOGSIP_AREA", "Москва и населенные пункты с московскими номерами");
    Pick(wizard, "cbVOGSIP_CITY", "Москва (495)");
    Pick(wizard, "cbVOGSIP_CODE", "Основной");
    wizard.Shot("dial-codes");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Voip_LocalRoute"));
    EXPECT_TRUE(E2ePageShowsLabel(wizard, "(Москва, телефонный код: 495, 499)"));
    Set(wizard, "VOGSIP_rbLocal_CITY", true);
    Set(wizard, "VOGSIP_cbReserveLocalCall_CITY", true);
    wizard.Shot("local-route");
    ASSERT_TRUE(wizard.Next());

    // A country from the list leads through the carrier page, which lists none.
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_Carrier"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_LongRoute"));
    Set(wizard, "VOGSIP_rbLongDistance_INTERNET", true);
    Set(wizard, "VOGSIP_cbReserveLongDistanceCall_INTERNET", false);
    WriteTheRules(wizard);
    if (HasFatalFailure()) return;

    // Long distance goes over the Internet without reserve: at once, the trunk prefix 8
    // replaced by the SIP route's substitution (the country code, as the registry names no
    // SIP provider codes).
    Dial(wizard, "83432123456");
    Verdict shown = Shown(wizard);
    EXPECT_EQ(shown.line1, "Правило обнаружено.");
    EXPECT_EQ(shown.line2, "Номер 73432123456 будет направлен через Интернет.");
    EXPECT_FALSE(shown.red);
    EXPECT_TRUE(shown.locked) << "a verdict locks the keypad";
    wizard.Shot("player-internet");

    // An international number as the routing page's note says to dial it, after 8-10: no
    // long-distance rule takes it on the way (Dial finds every key open), and once it ends the
    // international rule sends it over the Internet without the plan's prefix (the registry names
    // no operator's international prefix).
    Dial(wizard, "81049301234567");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eWaitUntil([&] { return Shown(wizard).locked; }, 20000))
        << "no verdict: " << Shown(wizard).line1;
    shown = Shown(wizard);
    EXPECT_EQ(shown.line1, "Правило обнаружено.");
    EXPECT_EQ(shown.line2, "Номер 49301234567 будет направлен через Интернет.");
    wizard.Shot("player-international");

    Set(wizard, "rbT", true);
    Dial(wizard, "83432123456");
    shown = Shown(wizard);
    EXPECT_EQ(shown.line1, "Нет доступа к оператору IP-телефонии.");
    EXPECT_EQ(shown.line2, "Звонок сброшен.");
    EXPECT_TRUE(shown.red);
    EXPECT_TRUE(shown.locked);
    wizard.Shot("player-no-internet");
    wizard.Exit();

    // The dialling type asked before the page, the slot asked before the write.
    EXPECT_FALSE(E2eSessionsWith(walk.device, "voi  co pstn getT").empty())
        << E2eListing(walk.device.Lines());
    EXPECT_FALSE(E2eSessionsWith(walk.device, "voice config out disp 1").empty());
    // The plan "Россия_Основной" for Москва (495) with its further code 499: the rules of the
    // 11-digit city and of a shorter second code are switched off, long distance goes over
    // the Internet first and keeps no reserve.
    const std::vector<std::string> expected =
        TheWrite("tone", {{"0[1-4]", 1, "\"\"", 0, "\"\""},
                          {"112", 1, "\"\"", 2, "\"\""},
                          {"09", 0, "\"\"", 0, "\"\""},
                          {"100", 1, "\"\"", 0, "\"\""},
                          {"[2-79]xxxxxx", 1, "\"\"", 2, "7495"},
                          {"<8>499xxxxxxx", 1, "8", 2, "7"},
                          {"8800xxxxxxx", 1, "\"\"", 0, "\"\""},
                          {"<8>[02-9]xxxxxxxxx", 2, "7", 0, "\"\""},
                          {"<810>x.", 2, "\"\"", 0, "\"\""}});
    ASSERT_EQ(expected.size(), 3u + 1u + 8u * 28u);
    EXPECT_EQ(TheWriteReceived(walk.device, expected.size()), expected)
        << E2eListing(walk.device.Lines());
  });
}

TEST_F(DialPlan, ATypedCityCodeIsCheckedBeforeItIsUsed) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    OpenTelephony(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_DialCodes"));
    Set(wizard, "cbVOGSIP_MANUAL", true);
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Voip_DialCodesManual"));
    Pick(wizard, "cbVOGSIP_COUNTRY", "Россия");
    Type(wizard, "edCITY_CODE", "49a");
    ASSERT_TRUE(wizard.Next());
    // The check names Error and the page comes back with the note.
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("Voip_DialCodesManual") &&
             E2ePageShowsLabel(wizard, "Телефонный код задан неверно!");
    })) << "the screen shows "
        << wizard.PageName();
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "Voip_CheckCityCode"), "Voip_DialCodesManual");
    wizard.Shot("city-code-refused");
    ASSERT_NE(::Setup, nullptr);
    EXPECT_EQ(::Setup->VoipSip->CityCodeCheck, 2);

    Pick(wizard, "cbVOGSIP_COUNTRY", "Россия");
    Type(wizard, "edCITY_CODE", " 4-95 ");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_LocalRoute"));
    EXPECT_EQ(::Setup->VoipSip->CityCode, "495") << "stored without its blanks and dash";
    EXPECT_EQ(::Setup->VoipSip->CityCodeCheck, 0);
    EXPECT_TRUE(::Setup->VoipSip->ManualCodes);
    ASSERT_TRUE(wizard.Next());

    // The carrier page offers no box for typed access codes, which no rule would take: the
    // rules dial with the plan's own prefixes, and the route page's note names them.
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_Carrier"));
    EXPECT_EQ(E2eOn<QAbstractButton>(wizard, "VOGSIP_LD_cbMANUAL"), nullptr);
    wizard.Shot("carrier");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_LongRoute"));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "Voip_IsManualAccessCodes"), "Voip_LongRoute");
    // The note names the plan's own prefixes, never the plan's name.
    EXPECT_TRUE(E2ePageShowsLabel(wizard, "после 8, международный — после 10,"));
    WriteTheRules(wizard);
    if (HasFatalFailure()) return;
    wizard.Exit();

    // The refused code sent nothing; the plan "Россия_Сокращённый" (the variant that sorts
    // second) carries the typed code in its local rules.
    const std::vector<std::string> expected =
        TheWrite("pulse", {{"0[1-4]", 1, "\"\"", 0, "\"\""},
                           {"112", 1, "\"\"", 2, "\"\""},
                           {"[2-79]xxxxxx", 1, "\"\"", 2, "7495"},
                           {"<8>495xxxxxxx", 1, "8", 2, "7"},
                           {"<8>xxxxxxxxxx", 2, "7", 0, "\"\""},
                           {"<10>x.", 2, "\"\"", 0, "\"\""}});
    EXPECT_EQ(TheWriteReceived(walk.device, expected.size()), expected)
        << E2eListing(walk.device.Lines());
  });
}

}  // namespace

}  // namespace dial_plan_walk
