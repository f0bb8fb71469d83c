// The dial-rule player page offscreen: the run-long form lent to the page, numbers pressed on its
// keypad, the verdicts it shows, and what it leaves of the plan and of its waits.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TVOG_SIP_PlayDialRules.h"
#include "Ordana/steps/dialplan/TfmPlayDialRules.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

const char* const kType = "vog_sip_play_dial rules";

struct PageRig {
  PageRig() {
    rig.Services().familyStores.Keep(SipAdapterStores::kFamily,
                                     CreateSipAdapterStores(rig.Services()));
    rig.Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(rig.Services()));
    TVOGSIP& plan = *rig.Setup().VoipSip;
    plan.ManualCodes = true;
    plan.CityCode = "495";
    plan.Rules.Add({.Rule = "8xxxxxxxxxx",
                    .Pr_route = kRouteSip,
                    .Sec_route = kRoutePstn,
                    .Rtype = kRuleLong});
    plan.Rules.Add({.Rule = "x(", .Pr_route = kRoutePstn, .Rtype = kRuleConst});
  }

  TfmPlayDialRules& Form() { return *rig.Services().familyStores.Of<DialPlanStores>().PlayForm; }
  QAbstractButton* Key(const char* name) { return Form().findChild<QAbstractButton*>(name); }
  void Press(const std::string& digits) {
    for (char digit : digits) {
      const std::string name = std::string("sb") + digit;
      QAbstractButton* key = Key(name.c_str());
      ASSERT_NE(key, nullptr) << name;
      QTest::mouseClick(key, Qt::LeftButton);
    }
  }
  QString Messages() {
    return Form().laMes1->text() + "|" + Form().laMes2->text() + "|" + Form().laMes3->text();
  }
  bool KeypadEnabled() {
    bool enabled = Form().edNUMBER->isEnabled();
    for (QAbstractButton* key : Form().keypad) enabled = enabled && key->isEnabled();
    return enabled;
  }

  StepRig rig;
};

TEST(PlayDialRulesPage, TheBorrowedFormDecidesTheNumbersPressedOnItsKeypad) {
  PageRig r;
  r.rig.Pages().ProviderLogo()->show();
  const StepRun run = r.rig.Run(kType, {"Next", "Back"});
  ASSERT_EQ(run.error, "");
  auto* page = dynamic_cast<TVOG_SIP_PlayDialRules*>(run.step);
  ASSERT_NE(page, nullptr);
  TfmPlayDialRules& form = r.Form();
  EXPECT_EQ(form.parentWidget(), page->Inner());
  EXPECT_EQ(form.geometry(), QRect(1, 1, page->Inner()->width() - 2, page->Inner()->height() - 2));
  EXPECT_TRUE(r.rig.Pages().ProviderLogo()->isHidden());
  EXPECT_EQ(form.laNUMBER->text(), QString::fromUtf8("Наберите телефонный номер для проверки:"));
  EXPECT_TRUE(form.rbIT->isChecked());
  EXPECT_EQ(r.Messages(), "||");
  // The rule that cannot be read is named in the log and left out; the page goes on.
  EXPECT_EQ(std::count_if(
                r.rig.Log().begin(), r.rig.Log().end(),
                [](const std::string& line) { return line.find("\"x(\"") != std::string::npos; }),
            1);

  r.Press("8495123456");
  EXPECT_EQ(form.laMes1->text(), QString::fromUtf8("Ожидается окончание набора номера."));
  EXPECT_TRUE(form.ti3.isActive());
  r.Press("7");
  EXPECT_EQ(r.Messages(), QString::fromUtf8("Правило обнаружено.|"
                                            "Номер 84951234567 будет направлен через Интернет.|"));
  EXPECT_FALSE(r.KeypadEnabled());
  EXPECT_TRUE(form.tiE.isActive());
  EXPECT_FALSE(form.ti3.isActive());
  EXPECT_EQ(form.laMes1->palette().color(QPalette::WindowText), QColor(102, 102, 102));

  // The longest line the sample plans give, a long-distance number with its substitution,
  // fits its label.
  form.laMes2->setText(
      QString::fromUtf8("Номер 88104412345678901 будет направлен через телефонную линию."));
  EXPECT_LE(form.laMes2->fontMetrics().horizontalAdvance(form.laMes2->text()),
            form.laMes2->width());

  form.Player().LockedTimer();  // as tiE ends
  EXPECT_TRUE(r.KeypadEnabled());
  EXPECT_EQ(form.edNUMBER->text(), "");
  form.rbT->click();
  r.Press("84951234567");
  EXPECT_EQ(r.Messages(),
            QString::fromUtf8("Нет доступа к оператору IP-телефонии.|Звонок сброшен.|"));
  EXPECT_EQ(form.laMes1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(PlayDialRulesPage, TypingKeepsDigitsAndTheHashOnly) {
  PageRig r;
  ASSERT_EQ(r.rig.Run(kType, {"Next"}).error, "");
  TfmPlayDialRules& form = r.Form();
  QTest::keyClicks(form.edNUMBER, "8a*4");
  EXPECT_EQ(form.edNUMBER->text(), "84") << "\"*\" comes from the keypad only";
  form.edNUMBER->insert("1b");  // pasted
  EXPECT_EQ(form.edNUMBER->text(), "");
  EXPECT_FALSE(form.ti3.isActive());
  // A paste of tens of thousands of digits: the box holds no more than a number can be, and the
  // player decides on that (no rule of the plan takes it).
  EXPECT_EQ(form.edNUMBER->maxLength(), static_cast<int>(DialRulePlayer::kMaxNumberLength));
  form.edNUMBER->insert("810" + QString(28000, QChar('5')));
  EXPECT_LE(form.edNUMBER->text().size(), static_cast<int>(DialRulePlayer::kMaxNumberLength));
}

TEST(PlayDialRulesPage, ShowingItAgainAddsNoRulesAndLeavingItEndsItsWaits) {
  PageRig r;
  const TVOGSIP& plan = *r.rig.Setup().VoipSip;
  StepRun run = r.rig.Run(kType, {"Next"});
  ASSERT_EQ(run.error, "");
  const std::size_t rules = plan.Rules.Count();
  EXPECT_EQ(rules, 2u + 2u);
  run = r.rig.Run(kType, {"Next"});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(plan.Rules.Count(), rules);

  r.Press("84");
  ASSERT_TRUE(r.Form().ti3.isActive());
  auto* page = dynamic_cast<TStepPage*>(run.step);
  ASSERT_NE(page, nullptr);
  delete page->Inner();  // the next page replaces this one's panels
  EXPECT_EQ(r.Form().parentWidget(), nullptr) << "the form went home";
  EXPECT_FALSE(r.Form().ti3.isActive());
}

}  // namespace
