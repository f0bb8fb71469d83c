// The main menu's language line on the sample R-5300: the language page lists the scenario's
// languages, a click on one brings the main menu back in that language, and Russian again after.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

using Language = E2eWalkTest;

// Clicks the language page's line of that title; true once the main menu is back.
bool ChooseLanguage(E2eWizard& wizard, const QString& title) {
  for (int i = 0;; ++i) {
    auto* line = E2eNewest<QLabel>(wizard, "language" + QString::number(i));
    if (!line) return false;
    if (line->text() != title) continue;
    QTest::mouseClick(line, Qt::LeftButton);
    return E2eWaitForTheMainMenu(wizard);
  }
}

// The caption of the main menu's Internet line.
std::string InternetLine(E2eWizard& wizard) {
  auto* line = E2eNewest<QLabel>(wizard, "menuItem2");
  return line ? line->text().toStdString() : std::string();
}

TEST_F(Language, TheMenuComesBackInTheLanguageChosen) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    EXPECT_EQ(InternetLine(wizard), "Подключение к Интернету");
    ASSERT_TRUE(wizard.ChooseMenuItem("Language"));
    ASSERT_TRUE(E2eOnPage(wizard, "Lang"));
    wizard.Shot("languages");
    ASSERT_TRUE(ChooseLanguage(wizard, "English"));
    wizard.Shot("menu-english");
    EXPECT_EQ(InternetLine(wizard), "Internet connection");
    ASSERT_TRUE(wizard.ChooseMenuItem("Language"));
    ASSERT_TRUE(E2eOnPage(wizard, "Lang"));
    ASSERT_TRUE(ChooseLanguage(wizard, "Русский"));
    EXPECT_EQ(InternetLine(wizard), "Подключение к Интернету");
    wizard.Exit();
  });
}

}  // namespace
