// The Internet set-up steps of an ADSL router: the login and address loop, the device set-up
// action against devsim (the console lines it sends), the port-mapping lines, and the checks of
// the Internet check's inputs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <tuple>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/DesktopProxy.h"
#include "Platform/desktop/ProxySettings.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/router/DeviceSetupLines.h"
#include "Ordana/steps/router/PcSettingsCheck.h"
#include "Ordana/steps/router/PortMappingLines.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/router/TStepIPaddress.h"
#include "Ordana/steps/router/TStepLoginPassword.h"
#include "Ordana/engine/WaitServices.h"
#include "tests/Ordana/steps/SampleStoresRig.h"
#include "tests/Ordana/steps/ScaledClock.h"
#include "tests/ServersOnScale.h"
#include "tests/Ordana/steps/router/LogLines.h"

namespace {

// The sample R-5300 with the "Базовый" tariff loaded, its console answering every line with
// "OK" unless the profile says more, the blocking session pointed at it. The wizard's clock runs
// on the walks' time scale while the rig lives: the session's pause before each line (a tenth of
// a second, most of a set-up's length) is the wizard's own wait, not the simulated device's; the
// time-outs that wait for its answers stay on the system clock.
struct SetupRig : SampleStoresRig {
  struct InstalledClock {
    ScaledClock clock{servers_on_scale::kRigTimeScale};
    InstalledClock() { InstallClock(&clock); }
    ~InstalledClock() { InstallClock(nullptr); }
  } scaledClock;
  std::unique_ptr<TComList> commands;
  std::unique_ptr<TXMLChannel> channels;
  TTelnet3R session;
  devsim::ConsoleServer* console = nullptr;

  explicit SetupRig(const std::string& extraProfile = {}) : SampleStoresRig("R-5300") {
    device.Firmware = "V2.0(AB.1) | 01/06/2009";
    ChooseTariff("Базовый");
    EXPECT_EQ(Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"}).outcome,
              std::optional<std::string>("AlgorithmIsNeedPVC"));
    commands = std::make_unique<TComList>(Setup(), *devices, *providers);
    channels = std::make_unique<TXMLChannel>(Setup(), *providers);
    Devices().commands = commands.get();
    Devices().channels = channels.get();
    console = &AddDevice(devsim::DeviceProfile::Parse(
        "[device]\nlogin-style = login-password\n" + extraProfile + "\n[command *]\nreply = OK\n"));
    session.SetPort(console->Port());
    Devices().blocking = &session;
    Setup().ChannelLogin = "alice";
    Setup().ChannelPassword = "Pa55-word";
  }
  // Every line the console received, over all sessions.
  std::vector<std::string> Lines() {
    // The console journals on its own thread: the session's last line may still be on its way
    // when the step returns. A session's bytes are all in the journal once it has ended, whether
    // the step said exit and hung up or the device hung up on it.
    EXPECT_TRUE(console->Journal().WaitForAllClosed(std::chrono::seconds(10)))
        << "a console session is still open after the step";
    std::vector<std::string> all;
    for (unsigned s = 1; s <= console->SessionCount(); ++s) {
      const std::vector<std::string> lines = ConsoleLines(*console, s);
      all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
  }
};

const std::vector<std::string> kSetupOutcomes = {"ASetInternetSettings", "DeviceNotResponse"};

std::vector<std::string> NodePass(int keptNode = 0) {
  std::vector<std::string> lines;
  int pair = 0;
  for (int n = 1; n <= 8; ++n) {
    const std::string node = std::to_string(n);
    lines.insert(lines.end(), {"wan node index " + node, "wan node disp " + node});
    if (n == keptNode) continue;
    lines.insert(
        lines.end(),
        {"wan node clear", "wan node ispname " + node, "wan node vpi " + std::to_string(240 + pair),
         "wan node vci " + std::to_string(65000 + pair), "wan node active no", "wan node save"});
    ++pair;
  }
  return lines;
}

TEST(DeviceSetup, SendsTheNodePassThePassThroughSwitchTheScriptAndTheMtuThenExits) {
  SetupRig rig;
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"));
  std::vector<std::string> expected = {"admin", "6381", "sys atsh"};
  const std::vector<std::string> nodes = NodePass();
  expected.insert(expected.end(), nodes.begin(), nodes.end());
  expected.insert(expected.end(), {"wan pppoe passthrough index 1", "wan pppoe passthrough off",
                                   "wan pppoe passthrough save"});
  std::vector<std::string> script = rig.commands->BuildSetupScript();
  expected.insert(expected.end(), script.begin(), script.end());
  expected.insert(expected.end(), {"ip mtu 1492", "exit"});
  std::vector<std::string> lines = rig.Lines();
  lines.erase(std::remove(lines.begin() + 3, lines.end(), ""),
              lines.end());  // blank lines the session pads
  EXPECT_EQ(lines, expected);
  EXPECT_NE(std::find(script.begin(), script.end(), "wan node ppp user alice"), script.end());
  EXPECT_NE(std::find(script.begin(), script.end(), "wan node ppp password Pa55-word"),
            script.end());
  EXPECT_TRUE(QFile::exists(rig.ProgramDir() + "Channels.xml")) << "the channel store is written";
  EXPECT_FALSE(rig.Setup().NeedFirmwareUpdate);
}

TEST(DeviceSetup, ANodeThatShowsItsChannelIsKeptAndUsesNoDummyPair) {
  SetupRig rig("[command wan node disp 3]\nreply = VPI/VCI: 0/35\n");
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"));
  const std::vector<std::string> lines = rig.Lines();
  const std::vector<std::string> nodes = NodePass(3);
  auto start = std::search(lines.begin(), lines.end(), nodes.begin(), nodes.end());
  EXPECT_NE(start, lines.end())
      << "node 3 is left as it is; nodes 4 to 8 take 242/65002 to 246/65006";
}

TEST(DeviceSetup, ABridgedChannelWithoutLanDhcpSwitchesTheDhcpServerOff) {
  SetupRig rig;
  rig.providers->ChannelList.front()->MODE = "Bridge";
  rig.providers->ChannelList.front()->LAN_DHCP = "FALSE";
  rig.providers->ChannelList.front()->MTU = 0;
  EXPECT_EQ(rig.Run("algoritm_device_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("ASetInternetSettings"));
  const std::vector<std::string> lines = rig.Lines();
  const std::vector<std::string> tail = {"lan index 1", "lan dhcp mode none", "lan save", "exit"};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), lines.end() - 4))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("ip mtu", 0) == 0; }),
            0)
      << "an MTU of 0 sends no ip mtu line";
}

// A value no console line takes, typed in the wizard or brought by the provider's file, and
// what the log names as refused.
struct RefusedValue {
  const char* name;
  std::function<void(SetupRig&)> set;
  const char* refused;
};

TPVC& FirstChannel(SetupRig& rig) { return *rig.providers->ChannelList.front(); }

// The first channel with a fixed WAN address (a gateway line too for ENET ENCAP).
void FixedAddress(SetupRig& rig, const char* ip, const char* mask, const char* gate = nullptr) {
  TPVC& channel = FirstChannel(rig);
  channel.WAN_IP_STATIC = "True";
  channel.WAN_IP = ip;
  channel.WAN_MASK = mask;
  if (gate) {
    channel.ENCAPSULATION = "ENET_ENCAP";
    channel.WAN_ENET_ENCAP_GATE = gate;
  }
}

const RefusedValue kRefusedValues[] = {
    {"VpiNoNumber", [](SetupRig& rig) { FirstChannel(rig).VPI = "zero"; }, "VPI"},
    {"StaticFlagNoBoolean", [](SetupRig& rig) { FirstChannel(rig).WAN_IP_STATIC = "maybe"; },
     "WAN_IP_STATIC"},
    {"ServiceNameWithLineEnd",
     [](SetupRig& rig) {
       FirstChannel(rig).ENCAPSULATION = "PPPoE";
       FirstChannel(rig).SERVICE_NAME = "isp\r\nsys reboot";
     },
     "<SERVICE_NAME>"},
    {"DhcpPoolSizeWithTab", [](SetupRig& rig) { rig.Setup().DhcpPoolSize = "20\t"; },
     "<LAN_DHCP_IP_POOL_CLIENT_SIZE>"},
    {"LoginWithBlank", [](SetupRig& rig) { rig.Setup().ChannelLogin = "al ice"; }, "<USER_NAME>"},
    {"ProviderScriptLineWithLineEnd",
     [](SetupRig& rig) {
       FirstChannel(rig).ParamLines = {"[DEVICES]", "ALL=1"};
       FirstChannel(rig).ScriptLines = {"ip dns server 10.0.0.53\rsys reboot"};
     },
     "provider script line"},
    // The address pages' rule, where a fixed address reaches its line whatever typed it.
    {"LoopbackFixedAddress", [](SetupRig& rig) { FixedAddress(rig, "127.0.0.1", "255.255.255.0"); },
     "is a loopback address"},
    {"MaskWithHoles", [](SetupRig& rig) { FixedAddress(rig, "10.20.30.40", "255.0.255.0"); },
     "no contiguous mask"},
    {"GatewayOutside",
     [](SetupRig& rig) { FixedAddress(rig, "10.20.30.40", "255.255.255.0", "10.20.31.1"); },
     "is outside the network"},
    // The router's own LAN address as its WAN address: it would hold one network on both sides.
    {"FixedAddressInsideTheLan",
     [](SetupRig& rig) {
       rig.Setup().LanIp = "192.168.1.1";
       rig.Setup().LanMask = "255.255.255.0";
       FixedAddress(rig, "192.168.1.1", "255.255.255.0");
     },
     "inside the router's own LAN 192.168.1.0/24"}};

class RefusedSetupValue : public ::testing::TestWithParam<std::tuple<RefusedValue, bool>> {};

// The set-up refuses the value before the device is touched: the user's channels stay on it (no
// node cleared, no line of the set-up sent), the step ends on the page that says so
// (ValuesRefused) and the log says why and that nothing was written. A session the parameters step
// handed on is left.
TEST_P(RefusedSetupValue, EndsTheStepBeforeTheDeviceIsTouched) {
  const auto& [value, handedOn] = GetParam();
  SetupRig rig;
  value.set(rig);
  if (handedOn) {
    TTelnetParams params;
    rig.device.GetTelnetParams(params);
    ASSERT_TRUE(rig.session.Connect(params));
  }
  std::vector<std::string> outcomes = kSetupOutcomes;
  outcomes.push_back("ValuesRefused");
  const StepRun run = rig.Run("algoritm_device_setup", outcomes);
  EXPECT_EQ(run.error, "") << "the error does not reach the caller";
  EXPECT_EQ(run.outcome, std::optional<std::string>("ValuesRefused"));
  EXPECT_FALSE(rig.session.IsConnected());
  std::vector<std::string> lines = rig.Lines();
  lines.erase(std::remove(lines.begin(), lines.end(), ""), lines.end());
  const std::vector<std::string> expected =
      handedOn ? std::vector<std::string>{"admin", "6381", "exit"} : std::vector<std::string>{};
  EXPECT_EQ(lines, expected) << "no node shown or cleared, no set-up line";
  EXPECT_TRUE(std::any_of(rig.Log().begin(), rig.Log().end(), [&value](const std::string& line) {
    return line.find("nothing was written to the device") != std::string::npos &&
           line.find(value.refused) != std::string::npos;
  })) << "the log says why and that nothing was written";
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSetupValue,
                         ::testing::Combine(::testing::ValuesIn(kRefusedValues), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "HandedOn" : "NewSession");
                         });

TEST(DeviceSetup, ADeviceThatDoesNotAnswerGivesDeviceNotResponse) {
  SetupRig rig;
  rig.console->Stop();
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
}

// The session last logged in with the factory password, then the password changed: the set-up
// logs in with the device record's new one instead of locking the device out with the old.
TEST(DeviceSetup, LogsInWithThePasswordTheDeviceHasNowNotTheSessionsLastOne) {
  SetupRig rig("[command sys password *]\naction = set-password\n");
  TTelnetParams factory;
  rig.device.GetTelnetParams(factory);
  ASSERT_TRUE(rig.session.Connect(factory));
  std::string reply;
  ASSERT_TRUE(rig.session.SendCommand("sys password Neo42", reply));
  rig.session.Disconnect("exit");
  rig.device.Password = "Neo42";
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"));
  EXPECT_EQ(ConsoleLines(*rig.console, 2).at(1), "Neo42");
  EXPECT_EQ(rig.console->Journal().Received(3), "") << "one login was enough";
}

TEST(DeviceSetup, ServiceModeSendsNothingAndNamesNoOutcome) {
  SetupRig rig;
  rig.Setup().ServiceMode = true;
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  // Nothing reached the console at all (Lines() would wait for an exit that never comes). A
  // session would have had to log in, which needs the console's answer: its bytes would be in
  // the journal by now.
  EXPECT_TRUE(rig.console->Journal().Entries().empty()) << rig.console->Journal().Received();
}

// The user stops the set-up (through the main window's rule: at the first point where the device
// is whole) as soon as the device has received `at` lines that begin with head.
struct StopOnLine {
  QTimer poll;
  std::optional<DeviceLeft> left;
  StopOnLine(SetupRig& rig, const std::string& head, int at) {
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [this, &rig, head, at] {
      const std::string received = rig.console->Journal().Received();
      int seen = 0;
      for (std::size_t p = received.find(head); p != std::string::npos;
           p = received.find(head, p + 1))
        ++seen;
      if (seen < at) return;
      poll.stop();
      StopWhenWhole(rig.Services(), [this, &rig](DeviceLeft how) {
        left = how;
        rig.Setup().CancelRequested = true;
      });
    });
    poll.start();
  }
};

// A stop after the set-up has cleared channels waits until the set-up is written whole: the
// device receives every line of it, and the stop says the set-up was finished.
TEST(DeviceSetup, AStopAfterTheFirstClearedNodeLetsTheSetUpFinishWhole) {
  SetupRig rig;
  StopOnLine stop(rig, "wan node clear", 4);
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"));
  EXPECT_EQ(stop.left, std::optional<DeviceLeft>(DeviceLeft::SetupFinished));
  EXPECT_TRUE(rig.Setup().CancelRequested) << "the stop came once the set-up was written";
  std::vector<std::string> lines = rig.Lines();
  lines.erase(std::remove(lines.begin() + 3, lines.end(), ""), lines.end());
  const std::vector<std::string> nodes = NodePass();
  EXPECT_NE(std::search(lines.begin(), lines.end(), nodes.begin(), nodes.end()), lines.end())
      << "all eight nodes";
  const std::vector<std::string> script = rig.commands->BuildSetupScript();
  EXPECT_NE(std::search(lines.begin(), lines.end(), script.begin(), script.end()), lines.end())
      << "the whole script";
  const std::vector<std::string> tail = {"ip mtu 1492", "exit"};
  EXPECT_TRUE(lines.size() >= 2 && std::equal(tail.begin(), tail.end(), lines.end() - 2))
      << ::testing::PrintToString(lines);
}

// A stop before the first node is cleared sends nothing that changes the device.
TEST(DeviceSetup, AStopBeforeTheFirstClearedNodeChangesNothing) {
  // The device takes its time over the line before the first clear, so the stop comes while the
  // set-up still waits for it, not after the clearing began.
  SetupRig rig("[command wan node disp 1]\nreply = OK\ndelay = 500\n");
  StopOnLine stop(rig, "wan node disp 1", 1);
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt) << "the chain ends at the stopped step";
  EXPECT_EQ(stop.left, std::optional<DeviceLeft>(DeviceLeft::Unchanged));
  const std::vector<std::string> lines = rig.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node clear"), 0)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node ppp user alice"), 0);
}

using routertest::Logged;

// The lines after the first one that starts with head (the whole list when none does).
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& head) {
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [&head](const std::string& l) { return l.rfind(head, 0) == 0; });
  return at == lines.end() ? lines : std::vector<std::string>(at + 1, lines.end());
}

// A stop during the set-up script (the progress panel's or the close box's: one rule) waits for
// the rest of the set-up: the script and the MTU line after it go out, then the session's exit,
// and what the device holds is named for the stop's message.
TEST(DeviceSetup, AStopDuringTheScriptLetsTheSetUpFinishWhole) {
  SetupRig rig;
  StopOnLine stop(rig, "wan node ppp user", 1);
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"))
      << "the set-up names its outcome; the stop keeps the chain from going on";
  EXPECT_EQ(stop.left, std::optional<DeviceLeft>(DeviceLeft::SetupFinished));
  EXPECT_EQ(ChainLastWords(
                rig.Services().chain,
                [](const AddedText& text) { return BuiltInText(text, "RUSSIAN"); }, true)
                .shown,
            QString::fromUtf8("Остановлено. Подключение к Интернету записано, но не проверено."))
      << "the chain's record names the connection written whole";
  std::vector<std::string> lines = rig.Lines();
  lines.erase(std::remove(lines.begin(), lines.end(), ""), lines.end());
  const std::vector<std::string> script = rig.commands->BuildSetupScript();
  ASSERT_FALSE(script.empty());
  const auto at = std::search(lines.begin(), lines.end(), script.begin(), script.end());
  ASSERT_NE(at, lines.end()) << "the whole script: " << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(at + static_cast<long>(script.size()), lines.end()),
            (std::vector<std::string>{"ip mtu 1492", "exit"}))
      << "the set-up's last line, then the exit";
  EXPECT_FALSE(Logged(rig.Log(), "the rest of the set-up was not sent"));
}

TEST(DeviceSetup, ARefusedLineIsLoggedWithTheDevicesAnswerAndShownOnTheResultPage) {
  SetupRig rig(
      "[command ip mtu *]\nreply = Invalid command\n"
      "[command wan node ppp password *]\nreply = Invalid command\n");
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ASetInternetSettings"))
      << "the outcome stays the one the chain goes on with";
  const std::vector<std::string>& refused = rig.Setup().RefusedSetupLines;
  ASSERT_EQ(refused.size(), 2u) << ::testing::PrintToString(refused);
  EXPECT_EQ(refused[1], "ip mtu 1492: Invalid command");
  EXPECT_EQ(refused[0].find("Pa55-word"), std::string::npos) << "no password on the page";
  EXPECT_TRUE(Logged(rig.Log(), "ip mtu 1492: Invalid command"));
  const QString page = FillTemplate(rig.Setup(), "REFUSED_SETUP_LINES", TemplateSources{});
  EXPECT_TRUE(page.contains("ip mtu 1492: Invalid command")) << page.toStdString();

  SetupRig clean;
  EXPECT_EQ(clean.Run("algoritm_device_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("ASetInternetSettings"));
  EXPECT_EQ(FillTemplate(clean.Setup(), "REFUSED_SETUP_LINES", TemplateSources{}), QString());
}

// The refused commands are console syntax: the result page says above them what they mean, in
// the wizard's language.
TEST(DeviceSetup, TheRefusedLinesOnTheResultPageSayWhatTheyMean) {
  SetupRig rig;
  rig.Setup().RefusedSetupLines = {"ip mtu 1492: Invalid command"};
  for (const auto& [language, words] :
       {std::pair{"RUSSIAN", "эти параметры остались прежними"},
        std::pair{"ENGLISH", "these settings stayed as they were"}}) {
    CurrentLanguage = language;
    const QString page = FillTemplate(rig.Setup(), "REFUSED_SETUP_LINES", TemplateSources{});
    EXPECT_TRUE(page.contains(QString::fromUtf8(words))) << page.toStdString();
    EXPECT_LT(page.indexOf(QString::fromUtf8(words)), page.indexOf("ip mtu 1492"));
  }
  CurrentLanguage = "RUSSIAN";
}

TEST(DeviceSetup, ALineLostOnItsResendEndsTheSetUpBeforeAnythingIsSaved) {
  SetupRig rig("[command wan node ppp password *]\naction = drop\n");
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  const std::vector<std::string> lines = rig.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node ppp password Pa55-word"), 2)
      << "sent once and once more after the reconnect";
  const std::vector<std::string> after =
      After(After(lines, "wan node ppp password"), "wan node ppp password");
  EXPECT_EQ(std::count(after.begin(), after.end(), "wan node save"), 0)
      << ::testing::PrintToString(after);
  EXPECT_EQ(std::count_if(after.begin(), after.end(),
                          [](const std::string& l) { return l.rfind("ip mtu", 0) == 0; }),
            0);
  EXPECT_TRUE(Logged(rig.Log(), "was not taken on its resend"));
}

TEST(DeviceSetup, ADeviceThatStopsAnsweringEndsTheSetUpAfterThreeCommandsInARow) {
  // Logs in and identifies itself, then hangs up on every command.
  SetupRig rig(
      "[vars]\ngone = yes\n[command sys atsh]\nreply = OK\n"
      "[command *]\nwhen = gone=yes\naction = drop\n");
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  std::vector<std::string> commands = rig.Lines();
  std::erase_if(commands, [](const std::string& l) {
    return l.empty() || l == "admin" || l == "6381" || l == "sys atsh" || l == "exit";
  });
  EXPECT_EQ(commands,
            (std::vector<std::string>{"wan node index 1", "wan node disp 1", "wan node clear"}));
  EXPECT_TRUE(Logged(rig.Log(), "no answer to 3 commands in a row"));
}

class DeviceSetupStop : public ::testing::TestWithParam<StopKind> {};

TEST_P(DeviceSetupStop, EndsTheRunAtTheNextCheckWithoutAnOutcome) {
  SetupRig rig;
  // Raised once the third node is on its way, as a click handled while the session waits.
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (rig.console->Journal().Received().find("wan node index 3\r") == std::string::npos) return;
    RaiseStop(rig.Setup(), rig.Services(), GetParam());
    watch.stop();
  });
  watch.start();
  const StepRun run = rig.Run("algoritm_device_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  const std::vector<std::string> lines = rig.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node index 5"), 0)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node ppp user alice"), 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, DeviceSetupStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

TEST(DeviceSearchAction, QuitsAnOpenEventDrivenSessionAndEndsTheChain) {
  SampleStoresRig rig("R-5300");
  devsim::ConsoleServer& console = rig.AddDevice(
      devsim::DeviceProfile::Parse("[device]\nlogin-style = menu\n[command *]\nreply = OK\n"));
  TTelnet2 session(rig.Setup(), 15000);
  session.SetPort(console.Port());
  bool finished = false;
  session.OnFinish = [&finished] { finished = true; };
  bool disconnectedHandler = false;
  session.OnDisconnected = [&disconnectedHandler] { disconnectedHandler = true; };
  ASSERT_TRUE(session.SendCommands({"sys atsh"}));
  ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 10000));
  rig.Devices().events = &session;
  const StepRun run = rig.Run("algoritm_device_search", {"Next"});
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_TRUE(console.Journal().WaitFor("sys quit\r", std::chrono::seconds(5)));
  EXPECT_FALSE(session.Connected());
  EXPECT_FALSE(disconnectedHandler) << "an earlier step's handler does not run for this close";
}

// The worked example of the port grid: group 1 Internet with LAN1-3 and channel 1, group 2 IPTV
// with LAN4 and channel 2; the command texts are the key names.
struct MappingCase : ::testing::Test {
  TPVC internet, tv;
  TGroupPVC first, second;
  PortMappingInput in;
  void SetUp() override {
    internet.ID = "1";
    tv.ID = "2";
    first.PvcType = 0;
    first.GroupChannels = {&internet};
    second.PvcType = 2;
    second.GroupChannels = {&tv};
    for (int p = 1; p <= 3; ++p) AddPort(first, 0, p);
    AddPort(second, 0, 4);
    in.command = [](const std::string&, const std::string& key) { return key; };
    in.groups = {&first, &second};
    in.channels = {&internet, &tv};
    in.portMappingUsed = true;
  }
  static void AddPort(TGroupPVC& group, uint8_t kind, int number) {
    auto port = std::make_unique<TPort>();
    port->Kind = kind;
    port->Number = number;
    group.Ports.push_back(std::move(port));
  }
};

TEST_F(MappingCase, V2RepeatsTheEarlierGroupsPortLines) {
  EXPECT_EQ(BuildPortMappingV2(in),
            (std::vector<std::string>{"LOAD",
                                      "CLEAR",
                                      "GROUPSET 1 1 LAN 1 u 2 u 3 u PVC 1 u",
                                      "SETPVID LAN 1 1",
                                      "SETPVID LAN 2 1",
                                      "SETPVID LAN 3 1",
                                      "SETPVID PVC 1 1",
                                      "SETNAME Internet1",
                                      "SAVE",
                                      "GROUPSET 2 2 LAN 4 u PVC 2 u",
                                      "SETPVID LAN 1 1",
                                      "SETPVID LAN 2 1",
                                      "SETPVID LAN 3 1",
                                      "SETPVID PVC 1 1",
                                      "SETPVID LAN 4 2",
                                      "SETPVID PVC 2 2",
                                      "SETNAME IPTV2",
                                      "SAVE",
                                      "ACTIVE1",
                                      "IGMP_ENABLE"}));
}

TEST_F(MappingCase, V3EndsWithTheUsbDhcpRuleOfTheFirstServiceGroup) {
  const std::vector<std::string> common = {"VLAN_ON",
                                           "PVID_SET e1 1",
                                           "PVID_SET e2 1",
                                           "PVID_SET e3 1",
                                           "PVID_SET p0 1",
                                           "VLAN_INDEX 1",
                                           "VLAN_ACTIVE_YES",
                                           "VLAN_NAME Internet1",
                                           "VLAN_VID 1",
                                           "VLAN_PORTMAP e1,e2,e3,p0",
                                           "VLAN_DISP",
                                           "VLAN_SAVE",
                                           "PVID_SET e4 2",
                                           "PVID_SET p1 2",
                                           "VLAN_INDEX 2",
                                           "VLAN_ACTIVE_YES",
                                           "VLAN_NAME IPTV2",
                                           "VLAN_VID 2",
                                           "VLAN_PORTMAP e4,p1",
                                           "VLAN_DISP",
                                           "VLAN_SAVE",
                                           "ACTIVE_YES",
                                           "DISP"};
  std::vector<std::string> withUsb = common, withoutUsb = common;
  withUsb.push_back("USB_DHCP_ON");
  withoutUsb.push_back("USB_DHCPS e");
  in.modelUsbPorts = 1;
  EXPECT_EQ(BuildPortMappingV3(in), withUsb);
  in.modelUsbPorts = 0;
  EXPECT_EQ(BuildPortMappingV3(in), withoutUsb);
}

TEST_F(MappingCase, WithoutPortMappingEachVariantSwitchesItOff) {
  in.portMappingUsed = false;
  EXPECT_EQ(BuildPortMappingV2(in), std::vector<std::string>{"ACTIVE0"});
  EXPECT_EQ(BuildPortMappingV3(in),
            (std::vector<std::string>{"VLAN_ON", "ACTIVE_NO", "ALL_DHCP_ON"}));
  EXPECT_EQ(BuildPortMappingV4(in), std::vector<std::string>{"ACTIVE0"});
  in.command = [](const std::string&, const std::string&) { return std::string(); };
  EXPECT_TRUE(BuildPortMappingV2(in).empty()) << "a model without the section gets no lines";
}

TEST_F(MappingCase, ChannelsThatShareAnIdStillMapToThemselves) {
  tv.ID = "1";  // as channels made by hand get
  EXPECT_EQ(BuildPortMappingV2(in)[9], "GROUPSET 2 2 LAN 4 u PVC 2 u");
  EXPECT_EQ(BuildPortMappingV3(in)[13], "PVID_SET p1 2");
}

TEST_F(MappingCase, V4KeepsCollectingThePvidAndPriorityLines) {
  const std::vector<std::string> lines = BuildPortMappingV4(in);
  ASSERT_EQ(lines.size(), 2u + 1 + 4 + 4 + 1 + 6 + 6 + 2);
  EXPECT_EQ(lines[2], "GROUPSET 1 1 LAN 1 2 3 PVC 1");
  EXPECT_EQ(lines[11], "GROUPSET 2 2 LAN 4 PVC 2");
  EXPECT_EQ(lines.back(), "SAVE");
}

// The login page's NEXT button and match label.
struct LoginCase {
  bool confirm;
  QString password, confirmation;
  bool nextEnabled;
  QString match;
};

class LoginPage : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginPage, EnablesNextByThePasswordAndItsConfirmation) {
  const LoginCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  const StepRun run = rig.Run("login_password", {"NEXT"});
  auto* page = dynamic_cast<TStepLoginPassword*>(run.step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PasswordEdit->echoMode(), QLineEdit::Password);
  if (c.confirm) page->ConfirmBox->click();
  page->PasswordEdit->setText(c.password);
  page->ConfirmEdit->setText(c.confirmation);
  page->PasswordChanged();  // as typing in either edit does
  EXPECT_EQ(rig.View().nextEnabled, c.nextEnabled);
  EXPECT_EQ(page->MatchLabel->text(), c.match);
  EXPECT_EQ(rig.Setup().ChannelPassword, c.password.toStdString());
  EXPECT_EQ(rig.Setup().WanPppoe.Password, c.password.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginPage,
    ::testing::Values(LoginCase{false, "pw", "", true, ""}, LoginCase{false, "", "", false, ""},
                      LoginCase{true, "", "", false, ""},
                      LoginCase{true, "pw", "px", false, "Пароли не совпадают!"},
                      LoginCase{true, "pw", "pw", true, "Пароли совпадают"}));

TEST(LoginPageShow, ThePasswordShowsInClearOnlyWhenAsked) {
  SampleStoresRig rig("R-5300");
  auto* page = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  page->ShowBox->click();
  EXPECT_EQ(page->PasswordEdit->echoMode(), QLineEdit::Normal);
  page->ShowBox->click();
  EXPECT_EQ(page->PasswordEdit->echoMode(), QLineEdit::Password);
}

TEST(LoginPageValues, ValuesThatCouldChangeAConsoleCommandAreRefusedOnThePage) {
  for (const QString& bad : {QString("a$b"), QString("a\rb"), QString("a\nb"), QString("a\tb")}) {
    SampleStoresRig rig("R-5300");
    auto* page = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    page->LoginEdit->setText("alice");
    page->PasswordEdit->setText(bad);
    QPushButton next;
    next.setObjectName("NEXT");
    bool proceed = true;
    page->Apply(&next, proceed);
    EXPECT_FALSE(proceed) << bad.toStdString();
    QPushButton back;
    back.setObjectName("BACK");
    proceed = true;
    page->Apply(&back, proceed);
    EXPECT_TRUE(proceed) << "going back sends nothing";
  }
  EXPECT_TRUE(TStepLoginPassword::ConsoleSafe("user@isp.example"));
}

// One NEXT rule on entry, while typing and on return alike: a password (the page is shown where
// the connection dials with one), and no value the device's line cannot carry; such a value gets
// a red note saying which character. A password typed in another keyboard layout gets a note on
// the layout and still passes.
struct LoginValuesCase {
  const char* name;
  const char* login;
  const char* password;
  bool next;
  const char* note;  // a part of the note; empty: none
};

QString PageNote(SampleStoresRig& rig) {
  const NotePanels& notes = rig.Pages().Notes();
  return notes.NotePanel && !notes.NotePanel->isHidden() ? notes.NoteLabel->text() : QString();
}

class LoginPageRule : public ::testing::TestWithParam<LoginValuesCase> {};

TEST_P(LoginPageRule, IsOneOnEntryWhileTypingAndOnReturn) {
  const LoginValuesCase& c = GetParam();
  const QString note = QString::fromUtf8(c.note);
  SampleStoresRig rig("R-5300");
  auto* typed = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(typed, nullptr);
  typed->LoginEdit->setText(QString::fromUtf8(c.login));
  typed->PasswordEdit->setText(QString::fromUtf8(c.password));
  EXPECT_EQ(rig.View().nextEnabled, c.next) << "typed";
  EXPECT_TRUE(PageNote(rig).contains(note)) << PageNote(rig).toStdString();
  EXPECT_EQ(PageNote(rig).isEmpty(), note.isEmpty());
  // Back from a later page the state is the one typed.
  rig.View().nextEnabled = !c.next;
  auto* back = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PasswordEdit->text(), QString::fromUtf8(c.password));
  EXPECT_EQ(rig.View().nextEnabled, c.next) << "on return";
  EXPECT_TRUE(PageNote(rig).contains(note)) << PageNote(rig).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, LoginPageRule,
    ::testing::Values(LoginValuesCase{"TheLoginAlone", "alice", "", false, ""},
                      LoginValuesCase{"AnAccount", "alice", "Pa55-word", true, ""},
                      LoginValuesCase{"ABlankInThePassword", "alice", "Pa55 word", false, "пробел"},
                      LoginValuesCase{"ABlankInTheLogin", "alice smith", "Pa55-word", false,
                                      "пробел"},
                      LoginValuesCase{"ALineEndInThePassword", "alice", "Pa55\nword", false,
                                      "управляющие символы"},
                      LoginValuesCase{"ACyrillicPassword", "alice", "пароль-1", true, "раскладку"}),
    [](const auto& info) { return std::string(info.param.name); });

// NEXT with an empty password is refused with a note even where the button was left enabled.
TEST(LoginPageValues, AnEmptyPasswordIsRefusedOnNext) {
  SampleStoresRig rig("R-5300");
  auto* page = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  page->LoginEdit->setText("alice");
  QPushButton next;
  next.setObjectName("NEXT");
  bool proceed = true;
  page->Apply(&next, proceed);
  EXPECT_FALSE(proceed);
  EXPECT_EQ(PageNote(rig), "Введите пароль, который дал провайдер.");
}

TEST(LoginPagePreset, ProviderPvdLinesFiveAndSixFillTheLogin) {
  SampleStoresRig rig("R-5300");
  QFile pvd(rig.ProgramDir() + "provider.pvd");
  ASSERT_TRUE(pvd.open(QIODevice::WriteOnly));
  pvd.write("Net Provider\n7\n12\n3\nbob\nsecret\n");
  pvd.close();
  auto* page = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LoginEdit->text(), "bob");
  EXPECT_EQ(page->PasswordEdit->text(), "secret");
  EXPECT_FALSE(rig.Setup().NailedUp);
}

// The decisions over the sample tariffs.
TEST(ChannelDecisions, APppoeChannelNeedsTheLoginAndTheUtilityTestIsCaseSensitive) {
  SampleStoresRig rig("R-5300");
  rig.ChooseTariff("Мост");
  rig.Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"});
  rig.providers->RunUtilParams = "-PPPoE";
  EXPECT_EQ(rig.Run("algoritm_is_need_login_pass", {"LoginPassword", "AlgirithmIsNeedIP"}).outcome,
            std::optional<std::string>("AlgirithmIsNeedIP"));
  rig.providers->RunUtilParams = "-pppoe";
  EXPECT_EQ(rig.Run("algoritm_is_need_login_pass", {"LoginPassword", "AlgirithmIsNeedIP"}).outcome,
            std::optional<std::string>("LoginPassword"));
  rig.providers->RunUtilParams.clear();
  rig.providers->ChannelList.front()->ENCAPSULATION = "PPPoA";
  EXPECT_EQ(rig.Run("algoritm_is_need_login_pass", {"LoginPassword", "AlgirithmIsNeedIP"}).outcome,
            std::optional<std::string>("LoginPassword"));
}

TEST(ChannelDecisions, TheAddressLoopShowsThePageForEachLeadingChannelThatNeedsAddresses) {
  SampleStoresRig rig("R-5300");
  rig.ChooseTariff("Базовый + ТВ");
  rig.Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"});
  auto& list = rig.providers->ChannelList;
  list[0]->WAN_IP_STATIC = "True";
  list[1]->MODE = "Routing";
  list[1]->PC_DNS_STATIC = "TRUE";
  const std::vector<std::string> outcomes = {"IP addresses", "AlgoritmCheckUpdateMP"};
  std::vector<std::string> walk;
  for (int i = 0; i < 4; ++i) {
    const std::string outcome = *rig.Run("algoritm_is_need_ip", outcomes).outcome;
    walk.push_back(outcome);
    if (outcome != "IP addresses") break;
    rig.Run("algoritm_save_IP", {"AlgirithmIsNeedIP"});
  }
  EXPECT_EQ(walk,
            (std::vector<std::string>{"IP addresses", "IP addresses", "AlgoritmCheckUpdateMP"}));
}

TEST(AddressPage, ShowsTheFieldsTheChannelNeedsAndWritesOnlyThoseIntoIt) {
  SampleStoresRig rig("R-5300");
  rig.ChooseTariff("Базовый");
  rig.Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"});
  TPVC& channel = *rig.providers->ChannelList.front();
  channel.WAN_IP_STATIC = "TRUE";
  channel.WAN_ENET_ENCAP_GATE = "10.0.0.1";
  rig.Setup().FixedWanGate = "192.0.2.254";  // typed for an earlier channel
  auto* page = dynamic_cast<TStepIPaddress*>(rig.Run("ip_addresses", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TStepIPaddress::FieldsShown(channel),
            (std::array<bool, 5>{true, true, false, true, true}))
      << "no gateway for a PPPoE channel";
  page->Edits[TStepIPaddress::Address]->SetText("10.1.2.3");
  page->Edits[TStepIPaddress::Mask]->SetText("255.255.255.0");
  bool proceed = true;
  page->Apply(nullptr, proceed);
  EXPECT_EQ(channel.WAN_IP, "10.1.2.3");
  EXPECT_EQ(channel.WAN_MASK, "255.255.255.0");
  EXPECT_EQ(channel.WAN_ENET_ENCAP_GATE, "10.0.0.1")
      << "a field the page did not show keeps its value";
  channel.ENCAPSULATION = "ENET ENCAP";
  EXPECT_TRUE(TStepIPaddress::FieldsShown(channel)[TStepIPaddress::Gateway])
      << "either spelling of ENET_ENCAP";
}

// A channel of the address page and what is typed on it; the note NEXT stays with (none: the
// page takes it).
struct AddressCase {
  const char* name;
  const char* mode;
  const char* encapsulation;
  const char* ip;
  const char* mask;
  const char* gate;  // typed where the page shows a gateway
  const AddedText* note;
  const char* lan = nullptr;  // the router's LAN the note names
};

const AddressCase kAddressCases[] = {
    {"RoutedTaken", "Routing", "PPPoE", "10.20.30.40", "255.255.255.0", "", nullptr},
    {"RoutedLoopback", "Routing", "PPPoE", "127.0.0.1", "255.255.255.0", "",
     &addedtexts::kWanAddressNotHost},
    {"RoutedMaskWithHoles", "Routing", "PPPoE", "10.20.30.40", "255.0.255.0", "",
     &addedtexts::kWanMaskWrong},
    {"RoutedNetworkAddress", "Routing", "PPPoE", "10.20.30.0", "255.255.255.0", "",
     &addedtexts::kWanAddressNotHost},
    {"RoutedNoMask", "Routing", "PPPoE", "10.20.30.40", "", "",
     &addedtexts::kWanAddressMaskIncomplete},
    {"EnetTaken", "Routing", "ENET_ENCAP", "10.20.30.40", "255.255.255.0", "10.20.30.1", nullptr},
    {"EnetGatewayOutside", "Routing", "ENET_ENCAP", "10.20.30.40", "255.255.255.0", "10.20.31.1",
     &addedtexts::kWanGateOutside},
    {"EnetNoGateway", "Routing", "ENET_ENCAP", "10.20.30.40", "255.255.255.0", "",
     &addedtexts::kWanAddressIncomplete},
    {"BridgedPcTaken", "Bridge", "RFC 1483", "192.168.1.20", "255.255.255.0", "192.168.1.1",
     nullptr},
    {"BridgedPcBroadcast", "Bridge", "RFC 1483", "192.168.1.255", "255.255.255.0", "192.168.1.1",
     &addedtexts::kPcAddressNotHost},
    {"RoutedTheRoutersLanAddress", "Routing", "PPPoE", "192.168.1.1", "255.255.255.0", "",
     &addedtexts::kWanAddressInLan, "192.168.1.0/24"},
    {"RoutedAHostOfTheRoutersLan", "Routing", "PPPoE", "192.168.1.200", "255.255.0.0", "",
     &addedtexts::kWanAddressInLan, "192.168.1.0/24"},
    {"EnetInsideTheRoutersLan", "Routing", "ENET_ENCAP", "192.168.1.40", "255.255.255.0",
     "192.168.1.254", &addedtexts::kWanAddressInLan, "192.168.1.0/24"},
    {"RoutedNextToTheRoutersLan", "Routing", "PPPoE", "192.168.2.1", "255.255.255.0", "", nullptr},
};

class AddressPageRule : public ::testing::TestWithParam<AddressCase> {};

// NEXT stays on the page, with its note and what was typed, for exactly the addresses the device
// set-up refuses (its own rule, devicesetup::CheckFixedAddresses), and writes the rest into the
// channel; a bridged channel's PC address by the same rule, named as a computer's; a routed
// channel's WAN address outside the router's own LAN. BACK keeps what was typed whatever it is.
TEST_P(AddressPageRule, NextStaysForWhatTheSetupRefuses) {
  const AddressCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  rig.Setup().LanIp = "192.168.1.1";
  rig.Setup().LanMask = "255.255.255.0";
  TPVC& channel = rig.AddChannel(c.mode, c.encapsulation);
  const bool bridged = std::string(c.mode) == "Bridge";
  (bridged ? channel.PC_IP_STATIC : channel.WAN_IP_STATIC) = "True";
  rig.Setup().CurrentChannelIndex = 0;
  auto* page = dynamic_cast<TStepIPaddress*>(rig.Run("ip_addresses", {"NEXT", "BACK"}).step);
  ASSERT_NE(page, nullptr);
  page->Edits[TStepIPaddress::Address]->SetText(c.ip);
  page->Edits[TStepIPaddress::Mask]->SetText(c.mask);
  if (CEditIPAddr* gate = page->Edits[TStepIPaddress::Gateway]) gate->SetText(c.gate);
  // Whether leaving the page by the button of that name goes on.
  const auto leave = [page](const char* button) {
    QPushButton pressed;
    pressed.setObjectName(button);
    bool proceed = true;
    page->Apply(&pressed, proceed);
    return proceed;
  };
  EXPECT_EQ(leave("NEXT"), c.note == nullptr);
  const QString note = c.note ? BuiltInText(*c.note) : QString();
  EXPECT_EQ(PageNote(rig), c.lan ? note.arg(c.lan) : note);
  if (c.note) {
    const QLabel& label = *rig.Pages().Notes().NoteLabel;
    EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(label.text()), label.width())
        << "the note fits its line";
  }
  QString shown;
  page->Edits[TStepIPaddress::Address]->GetText(shown);
  EXPECT_EQ(shown.toStdString(), c.ip) << "what was typed stays";
  EXPECT_EQ(bridged ? channel.PC_IP : channel.WAN_IP, c.note ? "" : c.ip);
  if (!bridged) {
    // The set-up's own check over the same channel.
    TPVC typed = channel;
    typed.WAN_IP = c.ip;
    typed.WAN_MASK = c.mask;
    typed.WAN_ENET_ENCAP_GATE = c.gate;
    EXPECT_EQ(
        devicesetup::FixedAddressRefused(typed, devicesetup::RouterLans(rig.Setup())).has_value(),
        c.note != nullptr)
        << "the set-up's rule";
  }
  EXPECT_TRUE(leave("BACK"));
  EXPECT_EQ(rig.Setup().FixedWanIp, c.ip);
}

INSTANTIATE_TEST_SUITE_P(Table, AddressPageRule, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers typed key by key into the address page that make no address: the field keeps them as
// typed, and NEXT stays on the page with a note that names what is wrong with them (not the
// address that a changed number would have made); nothing reaches the channel.
struct TypedNumbersCase {
  const char* name;
  TStepIPaddress::Field field;
  const char* typed;  // the four numbers, "" for one left empty
  const AddedText* note;
  std::vector<const char*> args;  // what the note names
};

const TypedNumbersCase kTypedNumbers[] = {
    {"FirstAbove223",
     TStepIPaddress::Address,
     "224.1.1.1",
     &addedtexts::kAddressNumberRange,
     {"224", "1", "223"}},
    {"FirstZero",
     TStepIPaddress::Address,
     "0.1.1.1",
     &addedtexts::kAddressNumberRange,
     {"0", "1", "223"}},
    {"Above255",
     TStepIPaddress::Address,
     "10.256.1.1",
     &addedtexts::kAddressNumberRange,
     {"256", "0", "255"}},
    {"MaskAbove255",
     TStepIPaddress::Mask,
     "255.255.256.0",
     &addedtexts::kAddressNumberRange,
     {"256", "0", "255"}},
    {"OneLeftEmpty", TStepIPaddress::Address, "10.20..40", &addedtexts::kAddressNumberEmpty, {"3"}},
};

class AddressPageTyping : public ::testing::TestWithParam<TypedNumbersCase> {};

TEST_P(AddressPageTyping, KeepsWhatWasTypedAndSaysWhyItIsNoAddress) {
  const TypedNumbersCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  TPVC& channel = rig.AddChannel("Routing", "PPPoE");
  channel.WAN_IP_STATIC = "True";
  channel.WAN_IP = "10.20.30.40";
  channel.WAN_MASK = "255.255.255.0";
  rig.Setup().CurrentChannelIndex = 0;
  auto* page = dynamic_cast<TStepIPaddress*>(rig.Run("ip_addresses", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  CEditIPAddr& edit = *page->Edits[c.field];
  const QStringList numbers = QString(c.typed).split('.');
  for (int i = 0; i < 4; ++i) {
    edit.Field(i)->clear();
    QTest::keyClicks(edit.Field(i), numbers.at(i));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(edit.Field(i)->text(), numbers.at(i)) << "as typed";
  QPushButton next;
  next.setObjectName("NEXT");
  bool proceed = true;
  page->Apply(&next, proceed);
  EXPECT_FALSE(proceed) << "NEXT waits";
  QString note = BuiltInText(*c.note);
  for (const char* arg : c.args) note = note.arg(arg);
  EXPECT_EQ(PageNote(rig), note);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(edit.Field(i)->text(), numbers.at(i)) << "still as typed";
  EXPECT_EQ(channel.WAN_IP, "10.20.30.40") << "nothing reaches the channel";
  EXPECT_EQ(channel.WAN_MASK, "255.255.255.0");
}

INSTANTIATE_TEST_SUITE_P(Table, AddressPageTyping, ::testing::ValuesIn(kTypedNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// Reached again past the end of the address loop (BACK after the set-up that followed it was
// stopped), the page shows the last channel the loop asked for with its values, and NEXT goes on
// from there.
TEST(AddressPage, PastTheLoopsEndShowsTheLastChannelItAskedFor) {
  // The loop ends at the first channel it does not ask for, or past the last one.
  for (const bool bridgeAfter : {true, false}) {
    SCOPED_TRACE(bridgeAfter ? "ended at a bridged channel" : "ended past the list");
    SampleStoresRig rig("R-5300");
    TPVC& fixed = rig.AddChannel("Routing", "PPPoE");
    fixed.WAN_IP_STATIC = "True";
    fixed.WAN_IP = "10.20.30.40";
    fixed.WAN_MASK = "255.255.255.0";
    if (bridgeAfter) rig.AddChannel("Bridge", "RFC 1483");
    rig.Setup().CurrentChannelIndex = 1;
    auto* page = dynamic_cast<TStepIPaddress*>(rig.Run("ip_addresses", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Edits[TStepIPaddress::Address], nullptr) << "the fixed channel's fields";
    QString shown;
    page->Edits[TStepIPaddress::Address]->GetText(shown);
    EXPECT_EQ(shown, "10.20.30.40");
    EXPECT_EQ(rig.Setup().CurrentChannelIndex, 0) << "the loop goes on from that channel";
  }
}

// The Internet check against a console whose name query answers with an address from the
// given call on (0: never); the check from the PC is a stand-in that counts its calls.
struct CheckRig : SetupRig {
  int pcChecks = 0;
  bool pcAnswer = false;
  explicit CheckRig(int answerOnCall)
      : SetupRig(answerOnCall ? "[command ip dns query *]\nreply = DNS query failed\nreply-" +
                                    std::to_string(answerOnCall) + " = IP address: 203.0.113.7\n"
                              : "[command ip dns query *]\nreply = DNS query failed\n") {
    Setup().Model = "R-5300";
    Setup().TargetFirmware = device.Firmware;
    Services().pc.internetByName = [this] {
      ++pcChecks;
      return pcAnswer;
    };
  }
  StepRun Check() {
    return Run("algoritm_check_internet_connection",
               {"InternetConnectionSuccess", "InternetConnectionNotSuccess", "PPPOE"});
  }
  long Queries(const std::string& host) {
    const std::vector<std::string> lines = Lines();
    return std::count(lines.begin(), lines.end(), "ip dns query " + host);
  }
};

TEST(InternetCheck, AnAddressOnTheSecondPollSucceedsWithoutTheCheckFromThePc) {
  CheckRig rig(2);
  const StepRun run = rig.Check();
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(run.waits, (std::vector<int>{15000, 15000}));
  EXPECT_EQ(rig.Queries("search.routelynx.example"), 2);
  EXPECT_EQ(rig.pcChecks, 0);
  EXPECT_TRUE(rig.Setup().IpAddressSeen);
  EXPECT_NE(rig.Setup().InterfaceErrorText.find("шлюз"), std::string::npos)
      << "the PC adapter's gateway is not the device";
}

TEST(InternetCheck, AFailedCheckOnAPppTariffNamesPppoeAndPostsNoReport) {
  CheckRig rig(0);
  const StepRun run = rig.Check();
  EXPECT_EQ(run.outcome, std::optional<std::string>("PPPOE"));
  EXPECT_EQ(rig.Queries("search.routelynx.example"), 4) << "four polls";
  EXPECT_EQ(rig.pcChecks, 1);
  EXPECT_FALSE(QFile::exists(rig.ProgramDir() + "stat.xml"));
}

TEST(InternetCheck, AFailedCheckWithoutPppWritesTheReportAndNamesNotSuccess) {
  CheckRig rig(0);
  rig.providers->ChannelList.front()->ENCAPSULATION = "RFC 1483";
  EXPECT_EQ(rig.Check().outcome, std::optional<std::string>("InternetConnectionNotSuccess"));
  EXPECT_TRUE(QFile::exists(rig.ProgramDir() + "stat.xml"));
}

class InternetCheckStop : public ::testing::TestWithParam<StopKind> {};

TEST_P(InternetCheckStop, EndsAtTheNextPollWithNothingFurtherCheckedAndNoOutcome) {
  CheckRig rig(0);
  StopAtWait waits(rig.Waits(), rig.Setup(), 2,
                   [&rig] { RaiseStop(rig.Setup(), rig.Services(), GetParam()); });
  rig.Services().waits = &waits;
  const StepRun run = rig.Check();
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.Queries("search.routelynx.example"), 1) << "only the poll before the stop";
  EXPECT_EQ(rig.pcChecks, 0) << "no check from the PC follows";
  EXPECT_FALSE(QFile::exists(rig.ProgramDir() + "stat.xml"));
}

INSTANTIATE_TEST_SUITE_P(Flags, InternetCheckStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

TEST(InternetCheck, TheCheckFromThePcCanStillSucceed) {
  CheckRig rig(0);
  rig.pcAnswer = true;
  EXPECT_EQ(rig.Check().outcome, std::optional<std::string>("InternetConnectionSuccess"));
}

TEST(InternetCheck, OnlyAHostNameOrAddressFromTheProviderDataReachesTheConsole) {
  CheckRig rig(1);
  rig.providers->ChannelList.front()->PING_ADDRESS = "isp.example;reboot";
  EXPECT_EQ(rig.Check().outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(rig.Setup().ProviderAddress, "");
  EXPECT_EQ(rig.Queries("search.routelynx.example"), 1);
  rig.providers->ChannelList.front()->PING_ADDRESS = "isp.example";
  rig.Check();
  EXPECT_EQ(rig.Setup().ProviderAddress, "isp.example");
  EXPECT_GT(rig.Queries("isp.example"), 0);
}

// The public host of the settings file is held to the same rule: one that is no host name or
// address never reaches the console, and the check from the PC decides.
TEST(InternetCheck, OnlyAHostNameOrAddressFromTheSettingsReachesTheConsole) {
  CheckRig rig(1);
  {
    QFile ini(rig.ProgramDir() + "SETUP.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[REACH]\nQUERY_HOST=search.example;sys reboot\n");
  }
  rig.pcAnswer = true;
  EXPECT_EQ(rig.Check().outcome, std::optional<std::string>("InternetConnectionSuccess"));
  for (const std::string& line : rig.Lines())
    EXPECT_EQ(line.find("reboot"), std::string::npos) << line;
  EXPECT_EQ(rig.pcChecks, 1);
  EXPECT_FALSE(rig.Setup().IpAddressSeen);
}

// The set-up asks for a direct connection of every account it may reach and always goes on to
// the check; the result page names the account first reached (the desktop user's) and says a
// direct connection is on only where its settings were switched, and what it found otherwise.
TEST(InternetSettings, TheResultPageSaysWhatTheDesktopProxyBecame) {
  using platform::desktop::AccountProxies;
  using platform::desktop::ProxySetting;
  struct Case {
    const char* name;
    std::optional<ProxySetting> gnome, kde;  // the running account's; none: the call fails
    std::vector<const char*> says;
    const char* never;
  };
  const ProxySetting notFound;
  const ProxySetting switched{.found = true, .previous = "manual", .direct = true, .changed = true};
  const ProxySetting already{.found = true, .previous = "none", .direct = true};
  const ProxySetting locked{
      .found = true, .previous = "manual", .problem = "the proxy mode is locked"};
  const ProxySetting kdeKept{.found = true, .previous = "1", .problem = "cannot be written"};
  const Case cases[] = {
      {"GNOME switched",
       switched,
       notFound,
       {"На компьютере для учётной записи «me» включено прямое подключение к Интернету, без "
        "прокси-сервера"},
       "не включено"},
      {"already direct, KDE switched",
       already,
       ProxySetting{.found = true, .previous = "2", .direct = true, .changed = true},
       {"включено прямое подключение к Интернету, без прокси-сервера"},
       "не включено"},
      {"GNOME locked",
       locked,
       notFound,
       {"Прямое подключение к Интернету для учётной записи «me» на компьютере не включено",
        "режим прокси-сервера GNOME остался «manual»"},
       "включено прямое"},
      {"GNOME switched, KDE kept",
       switched,
       kdeKept,
       {"не включено", "тип прокси-сервера KDE (kioslaverc) остался «1»"},
       "GNOME остался"},
      {"neither desktop",
       notFound,
       notFound,
       {"не включено", "настройки прокси-сервера рабочего стола (GNOME или KDE) не найдены"},
       "включено прямое"},
      {"the call failed",
       std::nullopt,
       std::nullopt,
       {"не включено", "не найдены"},
       "включено прямое"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepRig rig;
    std::vector<bool> asked;
    InstallDirectInternet([&](bool allUsers, std::vector<AccountProxies>& out) {
      asked.push_back(allUsers);
      if (!c.gnome) throw std::runtime_error("no desktop");
      out = {AccountProxies{.account = {"me", 1000, "/home/me"}, .gnome = *c.gnome, .kde = *c.kde},
             AccountProxies{.account = {"other", 1001, "/home/other"}}};
      return false;
    });
    EXPECT_EQ(FillTemplate(rig.Setup(), "DIRECT_CONNECTION_TEXT", TemplateSources{}), QString())
        << "nothing said before the set-up asked";
    EXPECT_EQ(rig.Run("algoritm_set_internet_settings", {"ACheckInternetConnection"}).outcome,
              std::optional<std::string>("ACheckInternetConnection"));
    EXPECT_EQ(asked, std::vector<bool>{true}) << "every account the wizard may reach";
    const QString page = FillTemplate(rig.Setup(), "DIRECT_CONNECTION_TEXT", TemplateSources{});
    for (const char* text : c.says)
      EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << page.toStdString();
    EXPECT_FALSE(page.contains(QString::fromUtf8(c.never))) << page.toStdString();
  }
}

// A value found in the user's files reaches the page as text, never as markup.
TEST(InternetSettings, AKeptValueIsShownAsText) {
  StepRig rig;
  LastDesktopProxy() = {.ran = true, .direct = false, .gnomeKept = "<b>x</b>"};
  const QString page = FillTemplate(rig.Setup(), "DIRECT_CONNECTION_TEXT", TemplateSources{});
  EXPECT_TRUE(page.contains("&lt;b&gt;x&lt;/b&gt;")) << page.toStdString();
}

// The PC's settings after a passed check: the adapter's gateway first (no listing read when it is
// wrong), then the router among the DNS servers of the adapter with the device's identifier.
TEST(InternetCheck, ThePcSettingsAreJudgedByGatewayThenByTheAdaptersDnsServers) {
  const std::vector<PcAdapter> adapters = {
      {.dnsServers = {"192.168.1.1"}, .interfaceId = "{other}"},
      {.dnsServers = {"8.8.8.8", "192.168.1.1"}, .interfaceId = "{LAN-A}"},
      {.dnsServers = {"8.8.8.8"}, .interfaceId = "{lan-b}"},
  };
  const struct {
    const char* gateway;
    const char* adapterId;
    uint8_t fault;
    int listings;
  } cases[] = {
      {"192.168.1.1", "{lan-a}", 0, 1},  // listed among its DNS servers, the case ignored
      {"192.168.1.1", "{LAN-B}", 2, 1},  // not among them
      {"192.168.1.1", "{gone}", 0, 1},   // an adapter the listing lacks judges nothing
      {"192.168.1.254", "{lan-a}", 1, 0}, {"", "{lan-a}", 1, 0},
  };
  for (const auto& c : cases) {
    int listings = 0;
    EXPECT_EQ(pcsettings::Judge("192.168.1.1", c.gateway, c.adapterId,
                                [&] { return ++listings, adapters; }),
              c.fault)
        << c.gateway << " " << c.adapterId;
    EXPECT_EQ(listings, c.listings) << c.gateway << " " << c.adapterId;
  }
  EXPECT_EQ(pcsettings::Judge("192.168.1.1", "192.168.1.1", "{lan-a}",
                              [] { return std::vector<PcAdapter>(); }),
            0);
  EXPECT_TRUE(pcsettings::Warning(0).empty());
  EXPECT_NE(pcsettings::Warning(1).find("шлюз"), std::string::npos);
  EXPECT_NE(pcsettings::Warning(2).find("DNS-серверов"), std::string::npos);
}

TEST(InternetCheck, APingAddressMustBeAHostNameOrAnIpv4Address) {
  for (const char* good : {"www.isp.example", "10.0.0.1", "isp-1.example"})
    EXPECT_TRUE(internetcheck::HostOrAddress(good)) << good;
  for (const char* bad :
       {"", "host name", "a&calc", "x;reboot", "10.0.0.300", "-bad.example", "http://x"})
    EXPECT_FALSE(internetcheck::HostOrAddress(bad)) << bad;
}

}  // namespace
