// The user stops a chain that writes the device: with the progress panel's "Отмена" or with the
// window's close box, during a write, a reset or its restart (the wizard asks, and "Да" lets it
// end), or in a later step after them (no question). Every stop keeps one rule: what is under way
// goes out whole, no step after the stop runs, and the last words (the stop's note, or the message
// shown before the window closes) say what the whole chain did to the device, as its journal
// shows. After "Отмена" the way back leads to a page that is still true of the device.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardProgram.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace stop_during_the_write_walk {

namespace {

enum class Stop { Cancel, Close };

// When the user stops: the question a write asks answered at once, or only once the write has
// ended (the stop asked in its last second); or no question, the stop coming in a later step.
enum class Answer { AtOnce, AfterTheWrite, NoQuestion };

// What the way back after "Отмена" shows: its caption and the page it leads to.
struct WayBack {
  const char* caption;
  const char* page;
};

// A profile's texts replaced (E2eProfileVariant).
using ProfileChanges = std::vector<std::pair<std::string, std::string>>;

struct Chain {
  const char* name;
  // The sample model at 192.168.1.1, with its profile so changed; a second device at 192.168.1.10
  // (the one the walk sets up and whose journal counts) where extra is set.
  const char* model;
  ProfileChanges changes = {};
  const char* extra = nullptr;
  // The clicks from the start up to the NEXT that starts the chain.
  std::function<void(E2eWizard&)> reach;
  // The user acts once the device has received these lines in this order, while the device that
  // the walk sets up holds its reply to the line `hold` (the step waits for it meanwhile, however
  // late a busy machine lets the click come; the user lets it go once done) and, where one is
  // named, while this step title shows.
  std::vector<std::string> whenLines = {};
  const char* hold = nullptr;
  const char* whenTitle = nullptr;
  Answer answer = Answer::AtOnce;
  // The question asked (none for Answer::NoQuestion).
  const AddedText* question = &addedtexts::kStopQuestion;
  // What the chain wrote up to the stop, in order: it all reaches the device.
  std::vector<std::string> whole;
  // Lines of the steps after it: none of them reaches the device; nor does the step named run.
  std::vector<std::string> after;
  const char* notRun;
  // The last words, whole.
  const char* words;
  // After "Отмена": the way back; its caption "Меню" alone says that it leads to a main menu.
  WayBack back;
};

struct Case {
  const Chain* chain;
  Stop stop;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.chain->name << (c.stop == Stop::Cancel ? "Cancel" : "Close");
}

constexpr const char* kConnectionUnchecked =
    "Остановлено. Подключение к Интернету записано, но не проверено.";
constexpr const char* kAdapterMac = "02:52:4c:00:00:0a";

const Chain kAdsl{.name = "AdslSetUp",
                  .model = "R-5300",
                  .reach =
                      [](E2eWizard& wizard) {
                        E2eWalkToTheTariff(wizard);
                        if (::testing::Test::HasFatalFailure()) return;
                        E2eEnterLogin(wizard, "alice", "Pa55-word");
                      },
                  .whenLines = {"wan node ppp user alice"},
                  .hold = "wan node ppp user alice",
                  .whole = {"wan node ppp user alice", "wan node ppp password Pa55-word",
                            "wan node save", "wan adsl opencmd multimode", "ip mtu 1492"},
                  .after = {"ip dns query search.routelynx.example", "sys stdio 360"},
                  .notRun = "CheckInternet",
                  .words = kConnectionUnchecked,
                  .back = {"Назад", "LoginPassword"}};

// The HQL router by hand: L2TP and its account, NEXT; the set-up follows.
void ReachTheHqlSetUp(E2eWizard& wizard) {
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
}

const std::vector<std::string> kHqlScript = {"ip sroute load 2", "l2tp name bob",
                                             "wan ppp user bob", "wan ppp password Pa55-word",
                                             "wan save",         "wan node dial"};
const std::vector<std::string> kHqlCheck = {"wan node status", "sys stdio 6"};

const Chain kHql{.name = "HqlL2tp",
                 .model = "VRX960N EE",
                 .reach = ReachTheHqlSetUp,
                 .whenLines = {"ip sroute load 2"},
                 .hold = "ip sroute load 2",
                 .whole = kHqlScript,
                 .after = kHqlCheck,
                 .notRun = "HqlInet_Check",
                 .words = kConnectionUnchecked,
                 .back = {"Назад", "HqlInet_L2tp"}};

// The question comes in the write's last second and the write ends before the answer: the
// question stays, the check waits, and the "Да" that comes after the write still stops the chain.
const Chain kHqlLastSecond{.name = "HqlStopAskedInTheWritesLastSecond",
                           .model = "VRX960N EE",
                           .reach = ReachTheHqlSetUp,
                           .whenLines = {"wan ppp user bob"},
                           .hold = "wan ppp user bob",
                           .answer = Answer::AfterTheWrite,
                           .whole = kHqlScript,
                           .after = kHqlCheck,
                           .notRun = "HqlInet_Check",
                           .words = kConnectionUnchecked,
                           .back = {"Назад", "HqlInet_L2tp"}};

// The gateway's provider page on: the PPPoE tariff and its login, NEXT.
void LogInOnTheGatewaysTariff(E2eWizard& wizard) {
  E2eChooseTheTariff(wizard, "Телефония+Интернет");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Login"));
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  ASSERT_TRUE(wizard.Next());
}

void ReachTheGatewaysSetUp(E2eWizard& wizard) {
  E2eWalkToTheGatewayProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  LogInOnTheGatewaysTariff(wizard);
}

const std::vector<std::string> kGatewayAccount = {
    "wan ether ppp user alice", "wan ether ppp password Pa55-word", "wan ether save",
    "sys rmtmgmt save", "sys netbios filter on"};

const Chain kGateway{.name = "GatewayPppoe",
                     .model = "R-5301VL-Q1",
                     .reach = ReachTheGatewaysSetUp,
                     .whenLines = {"wan ether ppp user alice"},
                     .hold = "wan ether ppp user alice",
                     .whole = kGatewayAccount,
                     .after = {"ip dhcp enif1 status", "wan status"},
                     .notRun = "GwInet_WanStatus",
                     .words = kConnectionUnchecked,
                     .back = {"Назад", "GwInet_Login"}};

// The connection is written; the user stops while the gateway is asked its WAN state.
const Chain kGatewayAfterItsWrite{.name = "GatewayPppoeWrittenThenTheWanState",
                                  .model = "R-5301VL-Q1",
                                  .reach = ReachTheGatewaysSetUp,
                                  .whenLines = {"sys netbios filter on"},
                                  .hold = "wan status",
                                  .whenTitle = "Проверка адреса WAN",
                                  .answer = Answer::NoQuestion,
                                  .question = nullptr,
                                  .whole = kGatewayAccount,
                                  .after = {},
                                  .notRun = "GwInet_Check",
                                  .words = kConnectionUnchecked,
                                  .back = {"Назад", "GwInet_Login"}};

// On the operator's page: the sample operator, NEXT, its account typed on the next page, NEXT.
void TypeTheSipAccount(E2eWizard& wizard, const char* operatorPage, const char* accountPage) {
  ASSERT_TRUE(E2eOnPage(wizard, operatorPage));
  wizard.Choose("cbPROVIDER_SIP", "Example SIP");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, accountPage));
  wizard.Fill("edPHONE", "74950001122");
  wizard.Fill("edSIP_LOGIN", "alice74");
  wizard.Fill("edSIP_PASSWORD", "S1p-secret");
  wizard.Fill("edSIP_PASSWORD2", "S1p-secret");
  ASSERT_TRUE(wizard.Next());
}

// The gateway's own SIP line: the operator, the account, no faxes; then the set-up and the
// registration check, during whose wait for the registration the user stops.
const Chain kGatewaySip{
    .name = "GatewaySipWrittenThenTheRegistration",
    .model = "R-5301VL-Q1",
    .reach =
        [](E2eWizard& wizard) {
          E2eWalkToTheMenu(wizard);
          if (::testing::Test::HasFatalFailure()) return;
          ASSERT_TRUE(wizard.ChooseMenuItem("SipAccount"));
          TypeTheSipAccount(wizard, "GatewaySipProvider", "GatewaySipPhoneUserPass");
          if (::testing::Test::HasFatalFailure()) return;
          ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipFax"));
          ASSERT_TRUE(wizard.Next());
        },
    .hold = "voice sip regstatus 1",
    .whenTitle = "Проверка регистрации у оператора",
    .answer = Answer::NoQuestion,
    .question = nullptr,
    .whole = {"voice config signal userid 1 alice74", "voice config signal password 1 S1p-secret",
              "voice config signal phonenumber 1 74950001122", "voice config signal save"},
    .after = {},
    .notRun = "GatewaySipDone",
    .words = "Остановлено. Учётная запись IP-телефонии записана, но не проверена.",
    .back = {"Назад", "GatewaySipFax"}};

// The gateway answers as a bridge; the user takes it back to router mode.
void ReachTheGatewayLeavingBridgeMode(E2eWizard& wizard) {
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
}

constexpr const char* kGatewayRouterNoConnection =
    "Остановлено. Шлюз переведён в режим маршрутизатора; подключение к Интернету не записано.";

// The user stops while the gateway leaves bridge mode: the switch and its restart are one
// change, which the wizard asks about as a restart.
const Chain kGatewayBridge{.name = "GatewayLeavesBridge",
                           .model = "R-5301VL-Q1-bridge",
                           .reach = ReachTheGatewayLeavingBridgeMode,
                           .whenLines = {"sys opmode router"},
                           .hold = "sys opmode router",
                           .question = &addedtexts::kRestartStopQuestion,
                           .whole = {"sys opmode router", "wan spoofmac disp"},
                           .after = {"wan ether ppp user alice", "wan ether save"},
                           .notRun = "GwInet_WanLink",
                           .words = kGatewayRouterNoConnection,
                           .back = {"Назад", "GwInet_Provider"}};

// The gateway left bridge mode and restarted; the user stops while its WAN cable is read.
const Chain kGatewayAfterTheSwitch{.name = "GatewayLeftBridgeThenTheCable",
                                   .model = "R-5301VL-Q1-bridge",
                                   .reach = ReachTheGatewayLeavingBridgeMode,
                                   .whenLines = {"sys opmode router"},
                                   .hold = "sys ethctl disp enet1",
                                   .whenTitle = "Проверка кабеля провайдера",
                                   .answer = Answer::NoQuestion,
                                   .question = nullptr,
                                   .whole = {"sys opmode router", "wan spoofmac disp"},
                                   .after = {"wan ether ppp user alice", "wan ether save"},
                                   .notRun = "GwInet_WanClone",
                                   .words = kGatewayRouterNoConnection,
                                   .back = {"Назад", "GwInet_Provider"}};

// The R-720W's Internet line up to its reset: the tariff with its routes, the login, "Далее" on
// the question before the reset; the user stops as the reset goes out, while the router restarts.
const Chain kRouterReset{
    .name = "R720ResetThenItsRestart",
    .model = "R-720W",
    .reach =
        [](E2eWizard& wizard) {
          E2eWalkToTheMenu(wizard);
          if (::testing::Test::HasFatalFailure()) return;
          ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
          ASSERT_TRUE(E2eOnPage(wizard, "R720_Provider"));
          E2eChooseTheTariff(wizard, "Телефония+Интернет");
          ASSERT_TRUE(wizard.Next());
          ASSERT_TRUE(E2eOnPage(wizard, "R720_RouteList"));
          ASSERT_TRUE(wizard.Next());
          ASSERT_TRUE(E2eOnPage(wizard, "R720_LoginPassword"));
          wizard.Fill("edLOGIN", "alice");
          wizard.Fill("edPASSWORD", "Pa55-word");
          ASSERT_TRUE(wizard.Next());
          ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion"));
          ASSERT_TRUE(wizard.Next());
        },
    .whenLines = {"sys reset"},
    .hold = "sys reset",
    .question = &addedtexts::kRestartStopQuestion,
    .whole = {"sys reset"},
    .after = {"ip route sroute clearall", "wan dhcp on", "reload"},
    .notRun = "R720_InternetInit",
    .words =
        "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету не записано.",
    // The reset question no longer holds: its own way back, to the login.
    .back = {"Назад", "R720_LoginPassword"}};

// The SIP adapter found beside the router: chosen in the list, its menu's telephony line, the
// operator and the account, "Далее" on the question before the reset; the user stops as the
// reset goes out.
const Chain kAdapter{
    .name = "SipAdapterResetWithItsAccount",
    .model = "R-5300",
    .extra = "R-5300 TMV",
    .reach =
        [](E2eWizard& wizard) {
          E2eStartTheSearch(wizard);
          if (::testing::Test::HasFatalFailure()) return;
          E2eChooseTheSecondListedDevice(wizard);
          ASSERT_TRUE(E2eOnPage(wizard, "Branch_VOIP"));
          ASSERT_TRUE(wizard.Menu());
          ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
          ASSERT_TRUE(wizard.ChooseMenuItem("Telephony"));
          TypeTheSipAccount(wizard, "SipProvider", "SipPhoneUserPass");
          if (::testing::Test::HasFatalFailure()) return;
          ASSERT_TRUE(E2eOnPage(wizard, "SipResetQuestion"));
          ASSERT_TRUE(wizard.Next());
        },
    .whenLines = {"config system default"},
    .hold = "config system default",
    .whole = {"config system default", "config system reload", "config user password",
              "config sip account 74950001122 user alice74 password S1p-secret",
              "config system reload"},
    .after = {"show sip status"},
    .notRun = "SipDiag",
    .words =
        "Остановлено. Адаптер сброшен к заводским настройкам; учётная запись IP-телефонии "
        "записана, но не проверена; пароль адаптера заводской.",
    // The reset question no longer holds: its own way back, to the account typed.
    .back = {"Назад", "SipPhoneUserPass"}};

// The Internet over the provider's Wi-Fi: the survey, the network's key, the automatic address and
// the connection without an account; the user closes the window as the set-up's first line goes
// out.
const Chain kUplink{
    .name = "WifiUplinkWrittenWhole",
    .model = "VRX724W EE",
    .reach = [](E2eWizard& wizard) { E2eSetUpThePlainUplink(wizard, 120000); },
    .whenLines = {"wlan survey", "sys opmode 1"},
    .hold = "sys opmode 1",
    .whole = {"wlan survey", "sys opmode 1", "wlan essid ExampleNet", "wan clone 000000000000",
              "sys reload"},
    .after = {},
    .notRun = "WifiUplink_CheckInternet",
    .words =
        "Остановлено. Роутер настроен как клиент сети Wi-Fi «ExampleNet» и перезапущен; "
        "подключение к Интернету через неё записано, но не проверено.",
    .back = {"Назад", "WifiUplink_Kind"}};

// The devices of a walk: the sample model at 192.168.1.1, and where the chain sets up a second
// device, that one at 192.168.1.10 on a link of its own, the PC reaching the world through the
// first.
struct Devices {
  explicit Devices(const Chain& chain) {
    if (chain.extra) {
      lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
      lab.IpInPc({"route", "add", "default", "via", "192.168.1.1"});
    }
    std::string profile = chain.changes.empty()
                              ? E2eDevice::ModelProfile(chain.model)
                              : E2eProfileVariant(chain.model, chain.changes,
                                                  lab.WorkDirectory() + "/changed.profile");
    std::string extra = chain.extra ? E2eDevice::ModelProfile(chain.extra) : std::string();
    // The hold is the written device's.
    if (chain.hold) {
      std::string& written = chain.extra ? extra : profile;
      written =
          E2eProfileHolding(written, chain.hold, kE2eHold, lab.WorkDirectory() + "/held.profile");
    }
    first = std::make_unique<E2eDevice>(lab, profile);
    if (chain.extra) second = std::make_unique<E2eDevice>(lab, extra, "192.168.1.10");
  }
  const E2eDevice& Written() const { return second ? *second : *first; }

  netlab::NetLab lab;
  std::unique_ptr<E2eDevice> first, second;
};

// Plays the user: stops when the chain's moment comes, and answers the question as the chain
// says; what the wizard showed meanwhile is kept for the checks.
class User {
 public:
  User(E2eWizard& wizard, const Chain& chain, Stop stop, const E2eDevice& device)
      : wizard_(wizard), chain_(chain), stop_(stop), device_(device) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start();
  }
  // A walk that failed before the user was done leaves no reply held.
  ~User() { LetGo(); }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  bool asked = false, answered = false;
  QString question;
  // The answer came once the write had ended, the question standing and no step run meanwhile.
  bool heldTillAnswered = false;

 private:
  bool Moment() const {
    if (chain_.whenTitle &&
        wizard_.Main().TitleLineText(TitleLine::StepName) != QString::fromUtf8(chain_.whenTitle))
      return false;
    return E2eMissingInOrder(device_.LinesSoFar(), chain_.whenLines).empty() &&
           (!chain_.hold || device_.Holding(kE2eHold));
  }
  // The user is done with what had to happen while the step waited for the held reply.
  void LetGo() {
    if (chain_.hold && !letGo_) device_.Release(kE2eHold);
    letGo_ = true;
  }
  bool Asking() const {
    TfmMAIN& main = wizard_.Main();
    return main.StopQuestion() && main.StopQuestion()->isVisible();
  }
  void Act() {
    TfmMAIN& main = wizard_.Main();
    if (!stopped_) {
      if (!Moment()) return;
      if (stop_ == Stop::Close) {
        QTest::mouseClick(wizard_.Field("imClose"), Qt::LeftButton);
      } else {
        if (!main.StopButton() || !main.StopButton()->isVisible()) return;
        main.StopButton()->click();
      }
      stopped_ = true;
      stepsAtStop_ = E2eStepsRun(wizard_).size();
      if (chain_.answer == Answer::NoQuestion) {
        timer_.stop();
        LetGo();
      }
      return;
    }
    if (!Asking()) return;
    if (!asked) {
      asked = true;
      if (auto* text = main.StopQuestion()->findChild<QLabel*>()) question = text->text();
    }
    if (chain_.answer == Answer::AfterTheWrite) {
      // The question stands while the write goes on to its end.
      LetGo();
      if (DeviceWriting(wizard_.Program().Services())) return;
      // The write is over: the question still stands and the step after waits for the answer.
      heldTillAnswered = E2eStepsRun(wizard_).size() == stepsAtStop_;
    }
    timer_.stop();
    main.StopYesButton()->click();
    answered = true;
    LetGo();
  }

  E2eWizard& wizard_;
  const Chain& chain_;
  Stop stop_;
  const E2eDevice& device_;
  QTimer timer_;
  bool stopped_ = false;
  bool letGo_ = false;
  std::size_t stepsAtStop_ = 0;
};

class StopTheChain : public E2eWalkTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StopTheChain, WhatIsUnderWayEndsWholeNothingFollowsAndTheLastWordsSayWhatTheChainDid) {
  const Chain& chain = *GetParam().chain;
  const Stop stop = GetParam().stop;
  Devices devices(chain);
  const E2eDevice& device = devices.Written();
  E2eRun(devices.lab, [&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    User user(wizard, chain, stop, device);
    chain.reach(wizard);
    if (HasFatalFailure()) return;
    TfmMAIN& main = wizard.Main();
    if (stop == Stop::Close) {
      EXPECT_TRUE(E2eWaitUntil([&] { return !main.isVisible(); }, 120000))
          << "the window closes; the log:\n"
          << wizard.ReadFile("LOG.TXT");
      EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()))
          << "the exit is marked clean";
      ASSERT_EQ(wizard.messages.size(), 1u) << "one last message before the window closed";
      EXPECT_EQ(wizard.messages.back().toStdString(), chain.words);
    } else {
      ASSERT_TRUE(E2eStoppedChainEnded(wizard)) << "the chain ends after the stop; the log:\n"
                                                << wizard.ReadFile("LOG.TXT");
      ASSERT_NE(main.StopNote(), nullptr);
      EXPECT_EQ(main.StopNote()->text().toStdString(), chain.words);
      EXPECT_FALSE(main.GaugeVisible()) << "no percent stands under the note";
      wizard.Shot("stopped");
      QPushButton* back = main.StopBackButton();
      EXPECT_EQ(back->text().toStdString(), chain.back.caption);
      back->click();
      EXPECT_TRUE(E2eOnPage(wizard, chain.back.page)) << "the way back leads to a true page";
      wizard.Shot("way-back");
      wizard.Exit();
    }
    if (chain.answer == Answer::NoQuestion) {
      EXPECT_FALSE(user.asked) << "nothing was under way: the stop asks nothing";
    } else {
      EXPECT_TRUE(user.answered) << "the wizard asked before stopping what was under way";
      EXPECT_EQ(user.question.toStdString(), BuiltInText(*chain.question, "RUSSIAN").toStdString());
    }
    if (chain.answer == Answer::AfterTheWrite) {
      EXPECT_TRUE(user.heldTillAnswered) << "the question outlasted the write; no step ran";
    }
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(std::find(steps.begin(), steps.end(), chain.notRun), steps.end())
        << chain.notRun << " ran after the stop; the log:\n"
        << wizard.ReadFile("LOG.TXT");
  });
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, chain.whole), "") << "the chain's writes went out whole\n"
                                                       << E2eListing(lines);
  for (const std::string& line : chain.after)
    EXPECT_EQ(E2eCount(lines, line), 0) << line << ": nothing runs after the stop\n"
                                        << E2eListing(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, StopTheChain,
    ::testing::Values(Case{&kAdsl, Stop::Cancel}, Case{&kAdsl, Stop::Close},
                      Case{&kHql, Stop::Cancel}, Case{&kHql, Stop::Close},
                      Case{&kHqlLastSecond, Stop::Cancel}, Case{&kHqlLastSecond, Stop::Close},
                      Case{&kGateway, Stop::Cancel}, Case{&kGateway, Stop::Close},
                      Case{&kGatewayAfterItsWrite, Stop::Cancel}, Case{&kGatewaySip, Stop::Cancel},
                      Case{&kGatewayBridge, Stop::Cancel}, Case{&kGatewayBridge, Stop::Close},
                      Case{&kGatewayAfterTheSwitch, Stop::Cancel},
                      Case{&kGatewayAfterTheSwitch, Stop::Close}, Case{&kRouterReset, Stop::Cancel},
                      Case{&kRouterReset, Stop::Close}, Case{&kAdapter, Stop::Cancel},
                      Case{&kUplink, Stop::Close}),
    [](const auto& info) {
      return std::string(info.param.chain->name) +
             (info.param.stop == Stop::Cancel ? "Cancel" : "Close");
    });

}  // namespace

}  // namespace stop_during_the_write_walk
