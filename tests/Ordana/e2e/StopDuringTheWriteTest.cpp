// The user stops a chain while it writes the device: with the progress panel's "Отмена" or with
// the window's close box, answered "Да". Both stops keep one rule on every chain with a write:
// the write under way goes out whole, no step after it runs, and a last message says what the
// device now holds (the stop's note, or the message shown before the window closes).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace stop_during_the_write_walk {

namespace {

enum class Stop { Cancel, Close };

struct Chain {
  const char* name;
  const char* model;
  // The clicks from the start up to the NEXT that starts the chain's write.
  std::function<void(E2eWizard&)> reach;
  // The user acts once the device has received this line.
  const char* when;
  // The write's lines, in order: they all reach the device.
  std::vector<std::string> whole;
  // Lines of the steps after the write: none of them reaches the device.
  std::vector<std::string> after;
  // What the last message says the device holds.
  std::vector<const char*> holds;
};

struct Case {
  const Chain* chain;
  Stop stop;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.chain->name << (c.stop == Stop::Cancel ? "Cancel" : "Close");
}

const Chain kAdsl{"AdslSetUp",
                  "R-5300",
                  [](E2eWizard& wizard) {
                    E2eWalkToTheTariff(wizard);
                    if (::testing::Test::HasFatalFailure()) return;
                    E2eEnterLogin(wizard, "alice", "Pa55-word");
                  },
                  "wan node ppp user alice",
                  {"wan node ppp user alice", "wan node ppp password Pa55-word", "wan node save",
                   "wan adsl opencmd multimode", "ip mtu 1492"},
                  {"ip dns query search.routelynx.example", "sys stdio 360"},
                  {"записано в устройство", "не проверено"}};

const Chain kHql{"HqlL2tp",
                 "VRX960N EE",
                 [](E2eWizard& wizard) {
                   E2eWalkToTheProvider(wizard);
                   if (::testing::Test::HasFatalFailure()) return;
                   wizard.Tick("cbMANUAL", true);
                   ASSERT_TRUE(wizard.Next());
                   ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
                   ASSERT_TRUE(wizard.ChooseMenuItem("L2TP"));
                   ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_L2tp"));
                   E2eTypeInto(wizard, {{"edWAN_WLAN_VPN_SERVER", "vpn.example.net"},
                                        {"edWAN_WLAN_USER", "bob"},
                                        {"edWAN_WLAN_PASS", "Pa55-word"},
                                        {"edMODEM_PASS2", "Pa55-word"}});
                   if (::testing::Test::HasFatalFailure()) return;
                   ASSERT_TRUE(wizard.Next());
                 },
                 "ip sroute load 2",
                 {"ip sroute load 2", "l2tp name bob", "wan ppp user bob",
                  "wan ppp password Pa55-word", "wan save", "wan node dial"},
                 {"wan node status", "sys stdio 6"},
                 {"записано в устройство", "не проверено"}};

// The gateway's provider page on: the PPPoE tariff and its login, NEXT.
void LogInOnTheGatewaysTariff(E2eWizard& wizard) {
  E2eChooseTheTariff(wizard, "Телефония+Интернет");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Login"));
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  ASSERT_TRUE(wizard.Next());
}

const Chain kGateway{"GatewayPppoe",
                     "R-5301VL-Q1",
                     [](E2eWizard& wizard) {
                       E2eWalkToTheGatewayProvider(wizard);
                       if (::testing::Test::HasFatalFailure()) return;
                       LogInOnTheGatewaysTariff(wizard);
                     },
                     "wan ether ppp user alice",
                     {"wan ether ppp user alice", "wan ether ppp password Pa55-word",
                      "wan ether save", "sys rmtmgmt save", "sys netbios filter on"},
                     {"ip dhcp enif1 status", "wan status"},
                     {"записано в устройство", "не проверено"}};

// The gateway answers as a bridge; the user takes it back to router mode and stops while the
// gateway leaves bridge mode: the switch and its restart are one write.
const Chain kGatewayBridge{"GatewayLeavesBridge",
                           "R-5301VL-Q1-bridge",
                           [](E2eWizard& wizard) {
                             E2eWalkToTheMenu(wizard);
                             if (::testing::Test::HasFatalFailure()) return;
                             ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
                             ASSERT_TRUE(E2eOnPage(wizard, "GwInet_ModeChoice"));
                             auto* router = E2eOn<QRadioButton>(wizard, "rbVOG_rbRouter");
                             ASSERT_NE(router, nullptr);
                             router->click();
                             ASSERT_TRUE(wizard.Next());
                             ASSERT_TRUE(E2eOnPage(wizard, "GwInet_SipProvider"));
                             wizard.Choose("cbPROVIDER_SIP", "Plain SIP");
                             ASSERT_TRUE(wizard.Next());
                             ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Codec"));
                             ASSERT_TRUE(wizard.Next());
                             ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Provider"));
                             LogInOnTheGatewaysTariff(wizard);
                           },
                           "sys opmode router",
                           {"sys opmode router", "wan spoofmac disp"},
                           {"wan ether ppp user alice", "wan ether save"},
                           {"режим маршрутизатора", "перезагружен", "не записано"}};

class StopDuringTheWrite : public E2eWalkTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StopDuringTheWrite, TheWriteEndsWholeNothingFollowsAndTheLastMessageSaysWhatTheDeviceHolds) {
  const Chain& chain = *GetParam().chain;
  const Stop stop = GetParam().stop;
  E2eWalk walk(chain.model);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    bool acted = false, answered = false;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!acted) {
        // The file as it stands: Journal() waits for it to settle, which would hold each tick.
        if (netlab::ReadWholeFile(walk.device.JournalPath()).find(chain.when) == std::string::npos)
          return;
        TfmMAIN& main = wizard.Main();
        if (stop == Stop::Close) {
          QWidget* box = wizard.Field("imClose");
          ASSERT_NE(box, nullptr);
          QTest::mouseClick(box, Qt::LeftButton);
        } else {
          if (!main.StopButton() || !main.StopButton()->isVisible()) return;
          main.StopButton()->click();
        }
        acted = true;
      } else if (TfmMAIN& main = wizard.Main();
                 main.StopQuestion() && main.StopQuestion()->isVisible()) {
        main.StopYesButton()->click();
        answered = true;
        user.stop();
      }
    });
    user.start();
    chain.reach(wizard);
    if (HasFatalFailure()) return;
    TfmMAIN& main = wizard.Main();
    if (stop == Stop::Close) {
      EXPECT_TRUE(E2eWaitUntil([&] { return !main.isVisible(); }, 120000))
          << "the window closes; the log:\n"
          << wizard.ReadFile("LOG.TXT");
      EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()))
          << "the exit is marked clean";
      ASSERT_FALSE(wizard.messages.empty()) << "a last message before the window closed";
      const QString last = wizard.messages.back();
      for (const char* word : chain.holds)
        EXPECT_TRUE(last.contains(QString::fromUtf8(word)))
            << word << " in: " << last.toStdString();
    } else {
      EXPECT_TRUE(E2eWaitUntil(
          [&] { return main.StopBackButton() && main.StopBackButton()->isEnabled(); }, 120000))
          << "the chain ends after the stop; the log:\n"
          << wizard.ReadFile("LOG.TXT");
      ASSERT_NE(main.StopNote(), nullptr);
      const QString note = main.StopNote()->text();
      for (const char* word : chain.holds)
        EXPECT_TRUE(note.contains(QString::fromUtf8(word)))
            << word << " in: " << note.toStdString();
      wizard.Shot("stopped");
      wizard.Exit();
    }
    EXPECT_TRUE(answered) << "the wizard asked before stopping a write";
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, chain.whole), "") << "the write went out whole\n"
                                                       << E2eListing(lines);
  for (const std::string& line : chain.after)
    EXPECT_EQ(E2eCount(lines, line), 0) << line << ": nothing runs after the write\n"
                                        << E2eListing(lines);
}

INSTANTIATE_TEST_SUITE_P(Chains, StopDuringTheWrite,
                         ::testing::Values(Case{&kAdsl, Stop::Cancel}, Case{&kAdsl, Stop::Close},
                                           Case{&kHql, Stop::Cancel}, Case{&kHql, Stop::Close},
                                           Case{&kGateway, Stop::Cancel},
                                           Case{&kGateway, Stop::Close},
                                           Case{&kGatewayBridge, Stop::Cancel},
                                           Case{&kGatewayBridge, Stop::Close}),
                         [](const auto& info) {
                           return std::string(info.param.chain->name) +
                                  (info.param.stop == Stop::Cancel ? "Cancel" : "Close");
                         });

}  // namespace

}  // namespace stop_during_the_write_walk
