// The device password and Wi-Fi branches of the sample scenario, with the whole wizard in the
// lab's PC namespace: a device whose owner changed its password, and a Wi-Fi router that gets a
// new password and its wireless network switched off.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextBrowser>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/BuildPaths.h"

using netlab::NetLab;

namespace {

using PasswordAndWifi = E2eWalkTest;

// From the first page to the search: the wizard shows the page of the step that the search and
// identification lead to.
void WalkToTheSearch(E2eWizard& wizard) {
  ASSERT_TRUE(wizard.Start());
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Preparation"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Notes"));
  // The last Next starts the search, and the page it lands on depends on the device's profile, so
  // each caller checks that page itself: a locked device ends on ModemPassword, others on
  // DeviceFound.
  ASSERT_TRUE(wizard.Next());
}

// Must be called on the DevicePass page. The same password goes into both fields so they match.
// Only the first field's echo mode is checked.
void SetNewPassword(E2eWizard& wizard, const QString& password) {
  ASSERT_TRUE(E2eOnPage(wizard, "DevicePass"));
  auto* first = qobject_cast<QLineEdit*>(wizard.Field("edDEVICE_PASS_NEW1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->echoMode(), QLineEdit::Password);
  wizard.Fill("edDEVICE_PASS_NEW1", password);
  wizard.Fill("edDEVICE_PASS_NEW2", password);
  wizard.Shot("new-password");
  ASSERT_TRUE(wizard.Next());
}

// An empty or missing LOG.TXT fails here first, so the checks below can't pass just because there
// is nothing to search. Each secret is a plain substring search, so it is also found inside longer
// text.
void ExpectNoSecretIn(E2eWizard& wizard, const std::vector<const char*>& secrets) {
  const std::string log = wizard.ReadFile("LOG.TXT");
  EXPECT_FALSE(log.empty());
  for (const char* secret : secrets)
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in LOG.TXT";
}

// The locked profile refuses the factory password, so the search stops on ModemPassword instead of
// DeviceFound, and the owner's password entered there is used to log in.
TEST_F(PasswordAndWifi, ALockedDeviceAsksForItsPasswordAndTakesANewOneOverALoginWithIt) {
  NetLab lab;
  E2eDevice device(lab, std::string(build_paths::kDevsimProfileDir) + "/r5300-locked.profile");
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheSearch(wizard);
    ASSERT_TRUE(E2eOnPage(wizard, "ModemPassword")) << "the factory password is refused";
    auto* password = qobject_cast<QLineEdit*>(wizard.Field("edMODEM_PASS"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    wizard.Shot("locked");
    wizard.Fill("edMODEM_PASS", "Lock3d");
    ASSERT_TRUE(wizard.Next());
    SetNewPassword(wizard, "Neo42");
    // Setting the password involves a session with the device, so the page gets 180000 ms. This
    // page is used for the model without Wi-Fi, where PasswordChangedWlan is used for the others.
    ASSERT_TRUE(E2eOnPage(wizard, "PasswordChanged", 180000)) << "set, and no Wi-Fi on this model";
    E2eExpectPageSays(wizard, {"Пароль устройства изменён", "беспроводной сети у этой модели нет"});
    ExpectNoSecretIn(wizard, {"Lock3d", "Neo42", "6381"});
    wizard.Exit();
  });
  // Lines are read after E2eRun returns, so they cover every session the wizard opened.
  const std::vector<std::string> lines = device.Lines();
  // The last session logged in with the owner's password and set the new one.
  EXPECT_EQ(E2eMissingInOrder(lines, {"admin", "Lock3d", "sys password Neo42", "sys quit"}), "")
      << E2eListing(lines);
}

// Takes the normal path, found device then main menu, and reaches the password page from the menu
// rather than straight from the search.
TEST_F(PasswordAndWifi, ANewPasswordIsSetAndTheNextLoginUsesItToSwitchWifiOff) {
  E2eWalk walk("R-5302W");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheSearch(wizard);
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the search finds and identifies the device";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
    SetNewPassword(wizard, "Neo42");
    ASSERT_TRUE(E2eOnPage(wizard, "PasswordChangedWlan", 180000)) << "the model has Wi-Fi";
    E2eExpectPageSays(wizard, {"Пароль устройства изменён", "настроить беспроводную сеть"});
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanSetup"));
    wizard.Shot("wifi-settings");
    ASSERT_NE(wizard.Button("MENU"), nullptr) << "the page leads back to the menu";
    ASSERT_TRUE(wizard.Press("WLAN_OFF"));
    ASSERT_TRUE(E2eOnPage(wizard, "Wlan"));
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    // NEXT stays disabled until cbWLAN is ticked, so the network can't be switched off without the
    // user asking.
    EXPECT_FALSE(wizard.Button("NEXT")->isEnabled()) << "nothing switched off unasked";
    wizard.Tick("cbWLAN", true);
    wizard.Shot("wifi-off");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanOffDone", 180000)) << "named once the device answered";
    E2eExpectPageSays(wizard, {"Мастер выключил сеть Wi-Fi"});
    ExpectNoSecretIn(wizard, {"Neo42", "6381"});
    wizard.Exit();
    // The exit mark is looked up in the wizard's program directory after Exit has run.
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  const std::vector<std::string> lines = walk.device.Lines();
  // E2eMissingInOrder returns an empty string only when every listed line appears in this order.
  // The new password therefore has to be set before a later login uses it and before the wlan
  // commands.
  EXPECT_EQ(E2eMissingInOrder(
                lines, {"sys password Neo42", "Neo42", "24", "8", "wlan active 0", "wlan save"}),
            "")
      << E2eListing(lines);
}

// A model that restarts to take its new password: the result page says so and that its Internet
// connection is down meanwhile; a model that takes the password as it runs says nothing of it.
TEST_F(PasswordAndWifi, ThePasswordPageOfAModelThatRestartsSaysTheInternetDropsMeanwhile) {
  // Each pair is a model and whether it restarts to take a new password. Each pass builds its own
  // walk and device.
  for (const auto& [model, restarts] : {std::pair{"R-5320W", true}, std::pair{"R-5302W", false}}) {
    E2eWalk walk(model);
    // A structured binding cannot be captured by a lambda before C++20, so the init-capture copies
    // the flag.
    walk.Run([&, restarts = restarts](E2eWizard& wizard) {
      WalkToTheSearch(wizard);
      ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound"));
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
      ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
      SetNewPassword(wizard, "Neo42");
      ASSERT_TRUE(E2eOnPage(wizard, "PasswordChangedWlan", 180000));
      const char* restart =
          "мастер перезагрузил устройство: пока оно загружается (около минуты), "
          "подключения к Интернету через него нет";
      const QString page = wizard.Main().Browser()->toPlainText();
      // The restart sentence must appear exactly when the model restarts, and must be absent for
      // the one that takes the password while running.
      EXPECT_EQ(page.contains(QString::fromUtf8(restart)), restarts) << page.toStdString();
      if (restarts) wizard.Shot("password-restart");
      wizard.Exit();
    });
    // The device log must show exactly one sys reboot for the restarting model and none for the
    // other.
    EXPECT_EQ(E2eCount(walk.device.Lines(), "sys reboot"), restarts ? 1 : 0)
        << model << "\n"
        << E2eListing(walk.device.Lines());
  }
}

TEST_F(PasswordAndWifi, TheWifiPageSendsItsLinesWithTheKeyAndKeepsItOutOfTheLog) {
  E2eWalk walk("R-5320W");
  const std::string key = "Wifi$ecret-42";
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheSearch(wizard);
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
    ASSERT_TRUE(E2eOnPage(wizard, "DevicePass"));
    // SKIP leaves the password unchanged and leads straight to WlanSetup, which then needs the
    // long timeout.
    ASSERT_TRUE(wizard.Press("SKIP"));
    ASSERT_TRUE(E2eOnPage(wizard, "WlanSetup", 180000));
    wizard.Choose("cbWLAN_SEC", "WPA2");
    wizard.Fill("edNAME_WLAN", "Home-Net");
    wizard.Fill("edWLAN_KEY", QString::fromStdString(key));
    wizard.Tick("cbWLAN_PATH",
                false);  // no file on the desktop of the machine running the test
    wizard.Shot("wifi-settings");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanDone", 180000))
        << "checked, sent, and on to the result page";
    E2eExpectPageSays(wizard, {"Мастер записал в устройство", "Home-Net", "WPA2-PSK"});
    // The key must reach the device, yet it must not appear on the result page or in LOG.TXT.
    EXPECT_FALSE(wizard.Main().Browser()->toPlainText().contains(QString::fromStdString(key)))
        << "the page never shows the key";
    ExpectNoSecretIn(wizard, {key.c_str(), "6381"});
    // 0600 gives the owner read and write access and gives no access to anyone else.
    EXPECT_EQ(wizard.FileMode("WLAN.xml"), 0600);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  // The key goes to the device only inside the wpa2 security line. The network is switched on and
  // saved before the session's exit.
  EXPECT_EQ(E2eMissingInOrder(lines, {"wlan essid Home-Net", "wlan security wpa2 " + key,
                                      "wlan active 1", "wlan save", "exit"}),
            "")
      << E2eListing(lines);
}

}  // namespace
