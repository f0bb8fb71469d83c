// The powerline adapter page of routers with a HomePlug AV part, offscreen: the protection
// state, the adapters found or the note that none were, and the ENCRYPT choice it stores.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/THQL_PW_S_MAC_LIST.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

// Runs the step of type "hql_pw_s_mac_list" with NEXT as its only outcome and casts the step to
// the page class; a null result means some other step was built, so each test asserts non-null
// before touching the page's members.
THQL_PW_S_MAC_LIST* Show(StepRig& rig) {
  return dynamic_cast<THQL_PW_S_MAC_LIST*>(rig.Run("hql_pw_s_mac_list", {"NEXT"}).step);
}

TEST(AdapterPage, ShowsTheProtectionState) {
  struct Case {
    std::string nmk;
    uint8_t secure;
    bool protectedNetwork;
  };
  // The cases show that the unprotected state comes only from the default password "HomePlugAV"
  // with choice 0; an own password, or choice 1 with the default one, shows the protected state.
  for (const Case& c : std::vector<Case>{
           {"HomePlugAV", 0, false}, {"Kvartira-7731", 0, true}, {"HomePlugAV", 1, true}}) {
    SCOPED_TRACE(c.nmk + " " + std::to_string(c.secure));
    StepRig rig;
    rig.Setup().Nmk = c.nmk;
    rig.Setup().HpavSecureChoice = c.secure;
    // A nonzero count set beforehand makes the later check for 0 prove that showing the page
    // resets it.
    rig.Setup().PasswordPageCount = 3;
    THQL_PW_S_MAC_LIST* page = Show(rig);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rig.Setup().PasswordPageCount, 0);
    EXPECT_EQ(page->laStatus->text(),
              BuiltInText(c.protectedNetwork ? addedtexts::kHpavProtected
                                             : addedtexts::kHpavUnprotected));
    // The explanation is empty exactly when the network is protected; otherwise it names the
    // default password.
    EXPECT_EQ(page->laExplanation->text().isEmpty(), c.protectedNetwork);
    if (!c.protectedNetwork) {
      EXPECT_TRUE(page->laExplanation->text().contains("HomePlugAV"));
    }
    // The radio buttons mirror the stored choice: 1 checks rbEncrypt and 0 checks rbWizard.
    EXPECT_EQ(page->rbEncrypt->isChecked(), c.secure == 1);
    EXPECT_EQ(page->rbWizard->isChecked(), c.secure == 0);
  }
}

TEST(AdapterPage, ListsTheAdaptersFound) {
  StepRig rig;
  rig.Setup().PowerlineFound = {"00:11:22:33:44:55", "00:11:22:33:44:66"};
  THQL_PW_S_MAC_LIST* page = Show(rig);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->sgMAC_LIST, nullptr);
  ASSERT_EQ(page->sgMAC_LIST->rowCount(), 2);
  EXPECT_EQ(page->sgMAC_LIST->horizontalHeaderItem(0)->text(), "#");
  // Row numbers are one-based and two digits wide, so the second adapter's row reads "02"; column
  // 1 holds its MAC address.
  EXPECT_EQ(page->sgMAC_LIST->item(0, 0)->text(), "01");
  EXPECT_EQ(page->sgMAC_LIST->item(1, 0)->text(), "02");
  EXPECT_EQ(page->sgMAC_LIST->item(1, 1)->text(), "00:11:22:33:44:66");
}

TEST(AdapterPage, SaysWhenNoneWereFound) {
  StepRig rig;
  THQL_PW_S_MAC_LIST* page = Show(rig);
  ASSERT_NE(page, nullptr);
  // With no adapters the grid is never built, so the none-found texts are searched among every
  // label inside the inner panel.
  EXPECT_EQ(page->sgMAC_LIST, nullptr);
  const auto labels = page->Inner()->findChildren<QLabel*>();
  const auto shows = [&](const AddedText& text) {
    for (const QLabel* label : labels)
      if (label->text() == BuiltInText(text)) return true;
    return false;
  };
  EXPECT_TRUE(shows(addedtexts::kHpavNoneFound));
  EXPECT_TRUE(shows(addedtexts::kHpavNoneFoundNote));
}

// Leaving the page stores the choice of the ENCRYPT buttons either way.
TEST(AdapterPage, ApplyStoresTheChoice) {
  // Each run starts from the opposite choice (0 before clicking Encrypt, 1 before clicking
  // Wizard), so the stored value changes only if Apply reads the buttons.
  for (const bool buttons : {true, false}) {
    StepRig rig;
    rig.Setup().HpavSecureChoice = buttons ? 0 : 1;
    rig.Setup().PowerlineFound = {"00:11:22:33:44:55"};
    THQL_PW_S_MAC_LIST* page = Show(rig);
    ASSERT_NE(page, nullptr);
    (buttons ? page->rbEncrypt : page->rbWizard)->click();
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(rig.Setup().HpavSecureChoice, buttons ? 1 : 0);
    // Applying with no sender also releases the grid.
    EXPECT_EQ(page->sgMAC_LIST, nullptr);
  }
}

// "Выключить" cuts every adapter off at once: the page asks first, and goes on only on "Да".
TEST(AdapterPage, SwitchingOffAsksFirst) {
  for (const bool yes : {false, true}) {
    StepRig rig;
    rig.Setup().PowerlineFound = {"00:11:22:33:44:55"};
    THQL_PW_S_MAC_LIST* page = Show(rig);
    ASSERT_NE(page, nullptr);
    // The message box's answer is set before Apply, so proceed follows it and the grid is released
    // only on yes.
    rig.MessageBox().answer = yes;
    // Apply gets a plain QObject; only its object name differs from the NEXT case below, which
    // asks nothing.
    QObject off;
    off.setObjectName("PW_OFF");
    bool proceed = true;
    page->Apply(&off, proceed);
    EXPECT_EQ(proceed, yes);
    ASSERT_EQ(rig.MessageBox().asked.size(), 1u);
    EXPECT_TRUE(rig.MessageBox().asked[0].text.startsWith(
        QString::fromUtf8("Выключить сеть powerline? Все адаптеры сети")));
    EXPECT_EQ(rig.MessageBox().asked[0].ok, QString::fromUtf8("Да"));
    EXPECT_EQ(rig.MessageBox().asked[0].cancel, QString::fromUtf8("Нет"));
    EXPECT_EQ(page->sgMAC_LIST == nullptr, yes) << "the list stays while the page does";
  }
  // NEXT asks nothing.
  StepRig rig;
  THQL_PW_S_MAC_LIST* page = Show(rig);
  ASSERT_NE(page, nullptr);
  QObject next;
  next.setObjectName("NEXT");
  bool proceed = true;
  page->Apply(&next, proceed);
  EXPECT_TRUE(proceed);
  EXPECT_TRUE(rig.MessageBox().asked.empty());
}

// With or without the explanation of the default password, and with the grid or the note that
// no adapter was found, every control stays inside the panel, apart and whole.
TEST(AdapterPage, EveryVariantFitsThePanel) {
  // Four combinations: the setup's default password or an own one, each with two adapters or none.
  for (const bool defaultPassword : {true, false}) {
    for (const bool adapters : {true, false}) {
      SCOPED_TRACE(std::string(defaultPassword ? "default password" : "own password") +
                   (adapters ? ", adapters" : ", none found"));
      StepRig rig;
      rig.Setup().Nmk = defaultPassword ? rig.Setup().DefaultNmk : "Kvartira-7731";
      if (adapters) rig.Setup().PowerlineFound = {"00:11:22:33:44:55", "00:11:22:33:44:66"};
      THQL_PW_S_MAC_LIST* page = Show(rig);
      ASSERT_NE(page, nullptr);
      // InnerPanelProblems returns one text per control out of place, so an empty vector means
      // everything fits.
      EXPECT_EQ(pagelayout::InnerPanelProblems(page->Inner(), rig.Pages().Notes(), 4),
                std::vector<std::string>{});
    }
  }
}

}  // namespace
