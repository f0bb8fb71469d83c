// The HQL line's status reading through the factory against the sample routers' simulated
// consoles over the real Kestrum.so: the lines of its own session per model group, the flags it
// leaves in the wizard state and its outcome. The PC's pings are answered by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

const std::vector<std::string> kOutcomes = {"Secured", "Opend"};
const char* const kOpenWlan = "Security Mode             = none";

// The model's console with these commands answered as given (each replaces the model's own).
devsim::DeviceProfile Answering(const std::string& model,
                                const std::vector<std::pair<std::string, std::string>>& answers) {
  devsim::DeviceProfile profile = ModelProfile(model);
  for (const auto& [command, reply] : answers) {
    std::erase_if(profile.commands, [&](const devsim::CommandRule& rule) {
      return !rule.prefix && rule.command == command;
    });
    devsim::CommandRule rule;
    rule.command = command;
    rule.reply = reply;
    profile.commands.push_back(rule);
  }
  return profile;
}

struct StatusRig : OwnModelRig {
  StatusRig(const std::string& model, devsim::DeviceProfile profile)
      : OwnModelRig(SampleModel{model}, std::move(profile), {.kestrum = true, .programLog = true}) {
    rig.Services().pc.pingAddress = [this](const std::string& host) {
      pinged.push_back(host);
      return internet;
    };
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = LinesUpTo(Exit());
    std::erase(lines, std::string("blank command"));
    return lines;
  }
  // The model's exit command.
  std::string Exit() const { return device.Model == "R-720W" ? "EXIT" : "exit"; }
  StepRun Read() { return Run("hql_sa_get_status", kOutcomes); }
  bool internet = true;
  std::vector<std::string> pinged;
};

// One reading of an ordinary model's status.
struct OrdinaryCase {
  const char* name;
  const char* model;
  std::vector<std::pair<std::string, std::string>> answers;
  int voip = -1, powerline = -1;  // the record's counts, where the case changes them
  std::vector<std::string> lines;
  const char* outcome;
  bool wlanOpen, hpavOpen, sipRegistered;
  uint8_t hpavMode;
};
void PrintTo(const OrdinaryCase& c, std::ostream* out) { *out << c.name; }

class OrdinaryStatus : public ::testing::TestWithParam<OrdinaryCase> {};

TEST_P(OrdinaryStatus, ReadsEachPartTheModelHas) {
  const OrdinaryCase& c = GetParam();
  StatusRig device(c.model, Answering(c.model, c.answers));
  if (c.voip >= 0) device.device.Device.NUM_VOIP = c.voip;
  if (c.powerline >= 0) device.device.Device.NUM_PW = c.powerline;
  TSetup& state = device.State();
  state.WlanStatusOpen = true;
  state.HpavStatusOpen = true;
  state.SipStatusOpen = false;
  const StepRun run = device.Read();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(device.Lines(), c.lines);
  EXPECT_EQ(state.WlanStatusOpen, c.wlanOpen);
  EXPECT_EQ(state.HpavStatusOpen, c.hpavOpen);
  EXPECT_EQ(state.SipStatusOpen, c.sipRegistered);
  EXPECT_EQ(state.HpavMode, c.hpavMode);
  EXPECT_TRUE(state.Nmk.empty());
  // The stored powerline password stays out of the log.
  EXPECT_EQ(device.LogText().find("NPW stored in flash"), std::string::npos);
}

const std::pair<std::string, std::string> kIdleSet = {"sys stdio",
                                                      "console idle timeout = 6 minutes"};
const std::vector<std::string> kWlanLines = {"wlan scan", "wcfg sec 1 show"};

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  all.push_back("exit");
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, OrdinaryStatus,
    ::testing::Values(
        OrdinaryCase{"WifiSecuredAfterTheInternetCheck",
                     "VRX960N EE",
                     {kIdleSet},
                     -1,
                     -1,
                     Joined({{"sys stdio"}, kWlanLines}),
                     "Secured",
                     false,
                     false,
                     true,
                     1},
        OrdinaryCase{"WifiOpenWithoutTheIdleMark",
                     "VRX960N EE",
                     {{"wcfg sec 1 show", kOpenWlan}},
                     -1,
                     -1,
                     Joined({{"sys stdio"}, kWlanLines}),
                     "Opend",
                     true,
                     false,
                     true,
                     1},
        OrdinaryCase{"NoScanNoSecurityQuery",
                     "VRX960N EE",
                     {kIdleSet, {"wlan scan", "radio off"}},
                     -1,
                     -1,
                     Joined({{"sys stdio", "wlan scan"}}),
                     "Secured",
                     false,
                     false,
                     true,
                     1},
        OrdinaryCase{
            "SipNotRegistered",
            "VRX960N EE",
            {kIdleSet,
             {"voice sip sigreg 1", "OK"},
             {"voice sip regstatus 1", "Register status: Register Fail"}},
            1,
            -1,
            Joined({{"sys stdio", "voice sip sigreg 1", "voice sip regstatus 1"}, kWlanLines}),
            "Secured",
            false,
            false,
            false,
            1},
        OrdinaryCase{
            "SipRegistered",
            "VRX960N EE",
            {kIdleSet,
             {"voice sip sigreg 1", "OK"},
             {"voice sip regstatus 1", "Register status: Register OK"}},
            1,
            -1,
            Joined({{"sys stdio", "voice sip sigreg 1", "voice sip regstatus 1"}, kWlanLines}),
            "Secured",
            false,
            false,
            true,
            1},
        // The powerline network on the default password, in sync: open.
        OrdinaryCase{
            "PowerlineOnTheDefaultPassword",
            "VRX718S EE",
            {kIdleSet},
            -1,
            -1,
            Joined({{"sys stdio", "plc status", "plc encrypt get", "plc nmk get"}, kWlanLines}),
            "Secured",
            false,
            true,
            true,
            1},
        // A key made with the buttons is not in sync: the default password does not count.
        OrdinaryCase{
            "PowerlineNotInSync",
            "VRX718S EE",
            {kIdleSet, {"plc encrypt get", "HomePlug AV encryption: is not sync"}},
            -1,
            -1,
            Joined({{"sys stdio", "plc status", "plc encrypt get", "plc nmk get"}, kWlanLines}),
            "Secured",
            false,
            false,
            true,
            0},
        // The part switched off: nothing more is read of it.
        OrdinaryCase{"PowerlineOff",
                     "VRX718S EE",
                     {kIdleSet, {"plc status", "ErrCode=7"}},
                     -1,
                     -1,
                     Joined({{"sys stdio", "plc status"}, kWlanLines}),
                     "Secured",
                     false,
                     false,
                     true,
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

// A model without Wi-Fi, VoIP and powerline parts has nothing to read: no login.
TEST(OrdinaryStatus, AModelWithoutPartsIsNotLoggedInTo) {
  StatusRig device("VRX960N EE", ModelProfile("VRX960N EE"));
  device.device.Device.NUM_WIFI = 0;
  const StepRun run = device.Read();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Secured"));
  EXPECT_EQ(device.console->SessionCount(), 0u);
}

// A router that cannot be logged in to counts as open; the flags keep their reset values.
TEST(OrdinaryStatus, ARouterThatDoesNotAnswerIsOpen) {
  for (const char* model : {"VRX960N EE", "SALVANTO", "R-720W"}) {
    SCOPED_TRACE(model);
    StatusRig device(model, ModelProfile(model));
    device.console->Stop();
    TSetup& state = device.State();
    state.WlanStatusOpen = true;
    state.SipStatusOpen = false;
    const StepRun run = device.Read();
    EXPECT_EQ(run.outcome, std::optional<std::string>("Opend"));
    EXPECT_FALSE(state.WlanStatusOpen);
    EXPECT_TRUE(state.SipStatusOpen);
    EXPECT_FALSE(state.HpavStatusOpen);
    // Ordinary models try twice more, three seconds apart; the others once more after 500 ms.
    const int delay = std::string(model) == "VRX960N EE" ? 3000 : 500;
    const int rounds = std::string(model) == "VRX960N EE" ? 2 : 1;
    EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), delay), rounds);
  }
}

// The SALVANTO line reads its Wi-Fi and whether its account still holds the factory password;
// the account record itself never reaches the log.
TEST(SalvantoStatus, ReadsTheWifiAndTheFactoryPassword) {
  struct Case {
    const char* wlan;
    const char* account;
    bool wlanOpen;
    const char* outcome;
  };
  for (const Case& c : std::vector<Case>{
           {"Security: None", "SUPER_NAME = admin 6381", true, "Secured"},
           {"Security: WPA2-PSK", "SUPER_NAME = admin Kvartira-31", false, "Opend"}}) {
    SCOPED_TRACE(c.account);
    StatusRig device("SALVANTO", Answering("SALVANTO", {{"wlan status", c.wlan},
                                                        {"flash get SUPER_NAME", c.account}}));
    const StepRun run = device.Read();
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    EXPECT_EQ(device.Lines(),
              (std::vector<std::string>{"wlan status", "flash get SUPER_NAME", "exit"}));
    EXPECT_EQ(device.State().WlanStatusOpen, c.wlanOpen);
    const std::string log = device.LogText();
    EXPECT_EQ(log.find("SUPER_NAME ="), std::string::npos) << log;
    EXPECT_NE(log.find("factory password"), std::string::npos) << log;
  }
}

// The Wi-Fi security the status asks for shows the router's own key, which the wizard was never
// told: the reply reaches the log with the key masked, and the reading still takes the security.
TEST(StatusSecrets, TheRoutersWifiKeyStaysOutOfTheLog) {
  struct Case {
    const char* name;
    const char* model;
    std::vector<std::pair<std::string, std::string>> answers;  // none: the sample's own console
    const char* key;
    const char* kept;  // a part of the reply the log still holds
  };
  for (const Case& c : std::vector<Case>{
           {"SalvantoSample", "SALVANTO", {}, "Salv4nto-Key", "Security: WPA2-PSK"},
           {"WpaPreSharedKey",
            "VRX960N EE",
            {kIdleSet,
             {"wcfg sec 1 show",
              "Security Mode             = wpa2psk\r\nPre-shared key            = R0uter-0wn-Key"}},
            "R0uter-0wn-Key",
            "= wpa2psk"},
           {"WepKey",
            "VRX960N EE",
            {kIdleSet,
             {"wcfg sec 1 show",
              "Security Mode             = wep\r\nKey1                      = W3pKy"}},
            "W3pKy",
            "= wep"}}) {
    SCOPED_TRACE(c.name);
    StatusRig device(c.model,
                     c.answers.empty() ? ModelProfile(c.model) : Answering(c.model, c.answers));
    const StepRun run = device.Read();
    EXPECT_EQ(run.error, "");
    EXPECT_FALSE(device.State().WlanStatusOpen);
    const std::string log = device.LogText();
    EXPECT_EQ(log.find(c.key), std::string::npos) << log;
    EXPECT_NE(log.find(c.kept), std::string::npos) << log;
  }
}

// The R-720W counts as secured when its console names itself.
TEST(R720WStatus, ReadsTheHostName) {
  for (const auto& [reply, outcome] : std::vector<std::pair<std::string, std::string>>{
           {"R-720W", "Secured"}, {"Other host", "Opend"}}) {
    SCOPED_TRACE(reply);
    devsim::DeviceProfile profile = Answering("R-720W", {{"sys hostname", reply}});
    profile.prompt = reply + "> ";
    StatusRig device("R-720W", std::move(profile));
    const StepRun run = device.Read();
    EXPECT_EQ(run.outcome, std::optional<std::string>(outcome));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"sys hostname", "EXIT"}));
  }
}

// The Internet from the PC: the maker's host, then the public one, but only when the first
// failed fast; a slow failure leaves it at that.
TEST(InternetFromThePc, TheSecondHostOnlyAfterAFastFailure) {
  for (const int failAfterMs : {1000, 3100}) {
    SCOPED_TRACE(failAfterMs);
    StatusRig device("VRX960N EE", ModelProfile("VRX960N EE"));
    device.device.Device.NUM_WIFI = 0;
    device.rig.Services().pc.pingAddress = [&device, failAfterMs](const std::string& host) {
      device.pinged.push_back(host);
      device.rig.Waits().Wait(failAfterMs);
      return false;
    };
    device.State().InternetOk = true;
    device.Read();
    EXPECT_FALSE(device.State().InternetOk);
    EXPECT_EQ(device.pinged.size(), failAfterMs < 3000 ? 2u : 1u);
  }
  StatusRig answering("VRX960N EE", ModelProfile("VRX960N EE"));
  answering.device.Device.NUM_WIFI = 0;
  answering.State().InternetOk = false;
  answering.Read();
  EXPECT_TRUE(answering.State().InternetOk);
  EXPECT_EQ(answering.pinged.size(), 1u);
}

}  // namespace
