// The Internet set-up of the sample ADSL router from the first page to the result, with the
// whole wizard in the lab's PC namespace and the simulated R-5300 at 192.168.1.1; the desktop's
// proxy of the user (GNOME's key-file store and KDE's kioslaverc) is switched to direct.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"

using netlab::NetLab;

namespace {

void WriteE2eText(const QString& path, const std::string& text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text;
}

std::string ReadE2eText(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole chain in the PC namespace with this password, up to the page of step endStep; then
// the checks on that page, the exit, and the clean-exit mark.
void RunSetUp(NetLab& lab, const QString& password, int32_t endStep, const char* shot,
              const std::function<void(E2eWizard&)>& checks,
              const std::function<void(E2eWizard&)>& before = {}) {
  E2eRun(lab, [&](E2eWizard& wizard) {
    if (before) before(wizard);
    E2eWalkToTheTariff(wizard);
    E2eEnterLogin(wizard, "alice", password);
    ASSERT_TRUE(wizard.WaitForPage(endStep, 240000));
    wizard.Shot(shot);
    checks(wizard);
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()))
        << "the exit is marked clean";
  });
}

using InternetSetup = E2eWalkTest;

}  // namespace

namespace {

const std::vector<std::string> kSetUpLines = {
    // the node pass and the pass-through switch
    "wan node index 8", "wan node vpi 247", "wan node vci 65007", "wan pppoe passthrough off",
    // the set-up script with the user's login and password, and the provider's script
    "wan node index 1", "wan node enc pppoe", "wan node ppp user alice",
    "wan node ppp password Pa55-word", "wan node save", "ip dns server 10.0.0.53",
    // the port block
    "sys portmap off", "sys portmap save",
    // the services
    "lan dhcp pool 192.168.1.33 32", "ip alg sip off", "ip upnp active yes", "ip upnp save",
    "sys firewall active yes", "sys firewall save", "ip igmp proxy off", "wan adsl annex a",
    "wan adsl opencmd multimode", "ip mtu 1492", "exit",
    // the Internet check through the device, the idle time and the exit command
    "sys atsh", "ip dns query search.routelynx.example", "exit", "sys stdio", "sys stdio 360",
    "exit"};

TEST_F(InternetSetup, ConfiguresTheSampleRouterForTheSampleProvider) {
  E2eWalk walk("R-5300");
  const std::string before = E2ePcState(walk.lab);
  // The user's desktop sends the browser through a proxy: GNOME's mode and KDE's type.
  const auto desktop = [](E2eWizard& wizard) {
    QDir().mkpath(wizard.ConfigHome() + "/glib-2.0/settings");
    WriteE2eText(wizard.ConfigHome() + "/glib-2.0/settings/keyfile",
                 "[system/proxy]\nmode='manual'\n");
    WriteE2eText(wizard.ConfigHome() + "/kioslaverc", "[Proxy Settings]\nProxyType=1\n");
  };
  RunSetUp(
      walk.lab, "Pa55-word", E2eStep("InternetConnectionSuccess"), "result",
      [](E2eWizard& wizard) {
        E2eExpectPageSays(wizard, {"Интернет работает", "Мастер записал в устройство", "R-5300",
                                   // The account running the wizard, by name.
                                   "На компьютере для учётной записи «",
                                   "» включено прямое подключение к Интернету, без прокси-сервера",
                                   "Пароль устройства эта настройка не меняла", "Что дальше",
                                   "Чтобы задать свой пароль устройства, нажмите «Меню»"});
        // The sample router takes every line the sample tariff sends, and the advice is for
        // what the model has: no Wi-Fi.
        const QString page = wizard.Main().Browser()->toPlainText();
        for (const char* absent : {"Устройство не приняло", "Invalid command", "Wi-Fi"})
          EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent << " in:\n"
                                                                 << page.toStdString();
        EXPECT_TRUE(::Setup && ::Setup->RefusedSetupLines.empty());
        EXPECT_NE(
            ReadE2eText(wizard.ConfigHome() + "/glib-2.0/settings/keyfile").find("mode='none'"),
            std::string::npos);
        EXPECT_EQ(ReadE2eText(wizard.ConfigHome() + "/kioslaverc"),
                  "[Proxy Settings]\nProxyType=0\n");
        EXPECT_NE(wizard.ReadFile("LOG.TXT").find("GNOME mode: was \"manual\", now direct; KDE "
                                                  "ProxyType: was \"1\", now direct"),
                  std::string::npos);
        EXPECT_TRUE(wizard.HasFile("Channels.xml"));
        EXPECT_EQ(wizard.FileMode("Channels.xml"), 0600);
        for (const QString& file : {QString("LOG.TXT"), QString("html/tmp.htm")}) {
          const std::string text = wizard.ReadFile(file);
          EXPECT_FALSE(text.empty()) << file.toStdString();
          for (const char* secret : {"Pa55-word", "6381"})
            EXPECT_EQ(text.find(secret), std::string::npos)
                << secret << " in " << file.toStdString();
        }
      },
      desktop);
  EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(), kSetUpLines), "")
      << E2eListing(walk.device.Lines());
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's changes are rolled back at exit";
}

TEST_F(InternetSetup, AWrongPasswordEndsOnThePppoeFailurePageAndChangesNothingElse) {
  E2eWalk walk("R-5300");
  const std::string before = E2ePcState(walk.lab);
  RunSetUp(walk.lab, "wrong-pass", E2eStep("PPPoEFailure"), "pppoe-failure", [](E2eWizard& wizard) {
    E2eExpectPageSays(wizard, {"Провайдер не принял имя пользователя или пароль",
                               "вместе с введёнными именем пользователя и паролем", "Что делать"});
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find("wrong-pass"), std::string::npos);
  });
  EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(), {"wan node ppp password wrong-pass",
                                                    "ip dns query search.routelynx.example",
                                                    "ip dns query search.routelynx.example"}),
            "");
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "sys stdio 360"), 0)
      << "a failed check sets no idle time";
  EXPECT_EQ(E2ePcState(walk.lab), before) << "nothing else changed on the PC";
}

// The user stops the set-up from its progress panel after the device has cleared four of its
// eight channel nodes: the wizard asks, the set-up is written whole, nothing after it runs, and
// the panel says the set-up was finished.
TEST_F(InternetSetup, AStopDuringTheNodePassLetsTheSetUpFinishAndSaysSo) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheTariff(wizard);
    TfmMAIN& main = wizard.Main();
    bool stopped = false, answered = false;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!stopped) {
        // The file as it stands: Journal() waits for it to settle, which would hold each
        // tick and with it the wizard's events.
        const std::string journal = netlab::ReadWholeFile(walk.device.JournalPath());
        int cleared = 0;
        for (std::size_t at = journal.find("wan node clear"); at != std::string::npos;
             at = journal.find("wan node clear", at + 1))
          ++cleared;
        if (cleared < 4 || !main.StopButton() || !main.StopButton()->isVisible()) return;
        main.StopButton()->click();
        stopped = true;
      } else if (main.StopQuestion() && main.StopQuestion()->isVisible()) {
        main.StopYesButton()->click();
        answered = true;
        user.stop();
      }
    });
    user.start();
    E2eEnterLogin(wizard, "alice", "Pa55-word");
    EXPECT_TRUE(E2eWaitUntil(
        [&] { return main.StopBackButton() && main.StopBackButton()->isEnabled(); }, 120000))
        << "the chain ends after the stop";
    EXPECT_TRUE(answered) << "the wizard asked before stopping a write";
    ASSERT_NE(main.StopNote(), nullptr);
    EXPECT_EQ(main.StopNote()->text(),
              QString::fromUtf8("Остановлено. Подключение к Интернету записано, но не проверено."));
    QLabel* note = main.StopNote();
    EXPECT_EQ(main.childAt(note->mapTo(&main, note->rect().center())), note)
        << "the note stands over the panel of the action that followed";
    wizard.Shot("stopped-setup");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(
                lines, {"wan node index 8", "wan node vci 65007", "wan pppoe passthrough off",
                        "wan node ppp user alice", "wan node save", "ip mtu 1492"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ip dns query search.routelynx.example"), 0)
      << "nothing runs after the stop";
}

}  // namespace
