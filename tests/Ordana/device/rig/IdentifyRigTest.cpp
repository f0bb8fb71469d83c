// Identification over the console session: the real Kestrum.so in the lab's PC namespace, the
// simulated device at 192.168.1.1:23 in the device namespace.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WaitServices.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

using netlab::NetLab;
using pelix::search::testing::JournalBytes;
using pelix::search::testing::ReadFile;

namespace {

// Spaces in the model become underscores: "R-5300 TMV" reads R-5300_TMV.profile from the devsim
// model profile folder.
std::string ModelProfile(std::string model) {
  std::replace(model.begin(), model.end(), ' ', '_');
  return ReadFile(std::string(build_paths::kDevsimModelProfileDir) + "/" + model + ".profile");
}

// A console of the given atsh and show version replies, or the sample model's when empty.
std::string Console(const std::string& atsh, const std::string& showVersion,
                    const std::string& extra = {}, const std::string& password = "6381") {
  // Devsim profile: login then password, the "ras> " prompt, the atsh and show version reply lines
  // as given, and sys quit, quit and exit each closing the session; extra sections go last.
  return "[device]\nlogin-style = login-password\npassword = " + password +
         "\nprompt = \"ras> \"\n[command sys atsh]\n" + atsh + "\n[command show version]\n" +
         showVersion +
         "\n[command sys quit]\naction = close\n[command quit]\naction = close\n"
         "[command exit]\naction = close\n" +
         extra;
}

// Fields start at -1 or empty, so a child run that wrote no result file reads back as status and
// mode -1.
struct Outcome {
  int status = -1;
  std::string model, firmware, stateModel, remembered;
  int wirelessMode = -1;
};

class IdentifyInRig : public ::testing::Test {
 protected:
  // Without the lab the test is skipped; the servers are registered on the rig time scale before
  // the lab is made.
  void SetUp() override {
    NETLAB_REQUIRE_LAB();
    servers_ = std::make_unique<pelix::search::testing::RegisteredServers>(
        servers_on_scale::kRigTimeScale);
    ASSERT_TRUE(servers_->Registered());
    rig_ = std::make_unique<NetLab>();
  }

  // Serves `profileText` on the device's address and runs `work` in the PC namespace with a wizard
  // state over a fresh program folder (the sample device.xml); the work runs in a child process, so
  // what it finds comes back through files.
  void RunAgainstDevice(const std::string& profileText,
                        const std::function<void(TSetup&, TXMLDevice&)>& work) {
    const std::string dir = rig_->WorkDirectory();
    const std::string profile = dir + "/device.profile", log = dir + "/devsim.log";
    // Each run gets a numbered journal and program folder, so several runs in one test never read
    // each other's journal or log.
    journal_ = dir + "/journal" + std::to_string(++runs_) + ".txt";
    std::ofstream(profile) << profileText;
    // The old log is removed so a "listening" found below comes from this devsim.
    std::filesystem::remove(log);
    const pid_t devsim = rig_->StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23",
                                              "--profile", profile, "--journal", journal_},
                                             {}, log);
    // Waits up to 200 rounds of 50 ms, 10 seconds, for devsim to report listening; the run goes on
    // even if it never does.
    for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    program_ = dir + "/program" + std::to_string(runs_) + "/";
    std::filesystem::create_directories(program_);
    // A fresh copy of the sample device.xml for each run, so no run sees another's changes.
    std::filesystem::copy_file(std::string(build_paths::kProgramDir) + "/device.xml",
                               program_ + "device.xml");
    const std::string program = program_;
    EXPECT_TRUE(rig_->InPc(
        [&] {
          // The state reads SETUP.INI from the run's program folder; the global Setup points at it
          // only while the work runs, inside a child given 90 seconds.
          TSetup state("SETUP.INI", program, program);
          ::Setup = &state;
          TXMLDevice database(state);
          work(state, database);
          ::Setup = nullptr;
        },
        std::chrono::seconds(90)));
    // devsim is stopped whatever InPc returned.
    rig_->Stop(devsim);
  }

  // One identification of the device serving `profileText`.
  Outcome Identify(const std::string& profileText, const std::string& remembered = {}) {
    const std::string result = rig_->WorkDirectory() + "/outcome.txt";
    RunAgainstDevice(profileText, [&](TSetup& state, TXMLDevice& database) {
      TOvTel session(state.FactoryPassword);
      TDev device;
      device.IP = "192.168.1.1";
      device.MAC = "02:52:4C:00:00:01";
      // The remembered model is stored under the upper-case MAC before identification; it is read
      // back under the lower-case form, where the tests expect to find the same entry.
      if (!remembered.empty()) RegWriteDeviceListEntry(device.MAC, remembered);
      std::string reply;
      device.Identify(session, state, database, reply);
      std::string stored;
      RegReadDeviceListEntry("02:52:4c:00:00:01", stored);
      // Six lines in a fixed order; the reads below must follow the same order.
      std::ofstream(result) << device.Status << "\n"
                            << device.Model << "\n"
                            << device.Firmware << "\n"
                            << state.Model << "\n"
                            << stored << "\n"
                            << int(device.WirelessMode) << "\n";
    });
    std::istringstream in(ReadFile(result));
    Outcome out;
    std::string status, mode;
    std::getline(in, status);
    std::getline(in, out.model);
    std::getline(in, out.firmware);
    std::getline(in, out.stateModel);
    std::getline(in, out.remembered);
    std::getline(in, mode);
    // An empty line, from a missing or short file, becomes -1 rather than reaching stoi.
    out.status = status.empty() ? -1 : std::stoi(status);
    out.wirelessMode = mode.empty() ? -1 : std::stoi(mode);
    return out;
  }
  std::string Journal() const { return JournalBytes(journal_); }
  std::string Log() const { return ReadFile(program_ + "LOG.TXT"); }

  std::unique_ptr<pelix::search::testing::RegisteredServers> servers_;
  std::unique_ptr<NetLab> rig_;
  std::string journal_, program_;
  int runs_ = 0;
};

// Each sample model identified through its own profile; firmware is compared exactly only where
// the case gives one, here the R-5300.
TEST_F(IdentifyInRig, EverySampleModelByItsOwnConsole) {
  struct Case {
    const char* model;
    const char* firmware;
  };
  for (const Case c :
       {Case{"R-5300", "V2.0(AB.1) | 01/06/2009"}, Case{"R-5300 TMV", ""}, Case{"R-5301VL-Q1", ""},
        Case{"R-720W", ""}, Case{"SALVANTO", ""}, Case{"VRX718S EE", ""}, Case{"VRX960N EE", ""}}) {
    SCOPED_TRACE(c.model);
    const Outcome out = Identify(ModelProfile(c.model));
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.model, c.model);
    EXPECT_EQ(out.stateModel, c.model);
    EXPECT_EQ(out.remembered, c.model);
    EXPECT_FALSE(out.firmware.empty());
    if (*c.firmware) {
      EXPECT_EQ(out.firmware, c.firmware);
    }
    // The session leaves with the model's exit command, never with a second login.
    EXPECT_EQ(Journal().find("sys atsh\\r"), Journal().rfind("sys atsh\\r"));
  }
}

struct FormCase {
  const char* name;
  const char* atsh;
  const char* showVersion;
  int status;
  const char* model;
  const char* firmware;
};

// The console table below: each case gives the atsh and show version replies with the status,
// model and firmware expected.
class IdentifyForms : public IdentifyInRig, public ::testing::WithParamInterface<FormCase> {};

TEST_P(IdentifyForms, StatusModelAndFirmware) {
  const FormCase& c = GetParam();
  const Outcome out = Identify(Console(c.atsh, c.showVersion));
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.model, c.model);
  EXPECT_EQ(out.firmware, c.firmware);
}

// Each case is named by its name field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Table, IdentifyForms,
    ::testing::Values(
        FormCase{"FwVersionLabel",
                 "reply = Product Model : R-5300\nreply = F/W version : V1.0(AA.1)",
                 "reply = nothing", 0, "R-5300", "V1.0(AA.1)"},
        FormCase{"OvNosVersionLabel",
                 "reply = Product Model : R-5300\nreply = OvNOS version : V1.0(AA.1)",
                 "reply = nothing", 0, "R-5300", "V1.0(AA.1)"},
        FormCase{
            "ShowVersionNamesAKnownModel", "reply = Product Model : X-9\nreply = F/W version : 1",
            "reply = Product model : R-720W\nreply = Firmware version : V3.1", 0, "R-720W", "V3.1"},
        // A model text that could name another registry key is no answer; show version is asked.
        FormCase{"ModelWithASeparatorIsRefused",
                 "reply = Product Model : ../R-5300\nreply = F/W version : 1",
                 "reply = Product model : R-5300\nreply = Firmware version : V2", 0, "R-5300",
                 "V2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentifyInRig, UnknownModelLeavesWithQuit) {
  const Outcome out =
      Identify(Console("reply = Product Model : X-9\nreply = F/W version : 1",
                       "reply = Product model : X-9\nreply = Firmware version : 7"));
  // Unknown X-9: status 50, model and firmware from show version, nothing stored in the registry,
  // and the session leaves with plain quit rather than sys quit.
  EXPECT_EQ(out.status, 50);
  EXPECT_EQ(out.model, "X-9");
  EXPECT_EQ(out.firmware, "7");
  EXPECT_EQ(out.stateModel, "X-9");
  EXPECT_EQ(out.remembered, "");
  EXPECT_NE(Journal().find("quit\\r"), std::string::npos) << Journal();
  EXPECT_EQ(Journal().find("sys quit"), std::string::npos) << Journal();
}

TEST_F(IdentifyInRig, RefusedLoginKeepsTheRememberedModelAndNeverLogsThePassword) {
  // The device expects a password other than the factory one, so login is refused: status 8, model
  // kept from the registry, no atsh sent, and the log never holds the factory password.
  const Outcome out = Identify(Console("reply = x", "reply = x", "", "other"), "R-720W");
  EXPECT_EQ(out.status, 8);
  EXPECT_EQ(out.model, "R-720W");
  EXPECT_EQ(Journal().find("sys atsh"), std::string::npos);
  EXPECT_EQ(Log().find("6381"), std::string::npos);
}

TEST_F(IdentifyInRig, WirelessModeOfTheR720W) {
  struct Case {
    const char* dhcp;
    const char* mode;
    int expected;
  };
  // DHCP on gives 0 without asking the wireless mode; with DHCP off, AP gives 1 and Client gives
  // 2.
  for (const Case c :
       {Case{"Now: LAN dhcp on", "Now: AP", 0}, Case{"Now: LAN dhcp off", "Now: AP", 1},
        Case{"Now: LAN dhcp off", "Now: Client", 2}}) {
    SCOPED_TRACE(c.expected);
    const Outcome out = Identify(Console(
        "reply = Product Model          : R-720W\nreply = RAS version            : V1", "reply = x",
        std::string("[command ip dhcp ?]\nreply = ") + c.dhcp +
            "\n[command wlan mode ?]\nreply = " + c.mode));
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.wirelessMode, c.expected);
    // wlan mode is asked only in the cases that expect a nonzero mode, i.e. with DHCP off.
    EXPECT_EQ(Journal().find("wlan mode ?") != std::string::npos, c.expected != 0);
  }
}

}  // namespace

namespace {

// The profile used by the devsim scripts, not a model profile, must also identify as R-5300 with
// its full firmware text.
TEST_F(IdentifyInRig, TheSampleRouterOfScriptsRun) {
  const Outcome out =
      Identify(ReadFile(std::string(build_paths::kDevsimProfileDir) + "/r5300.profile"));
  EXPECT_EQ(out.status, 0) << Journal();
  EXPECT_EQ(out.model, "R-5300");
  EXPECT_EQ(out.firmware, "V2.0(AB.1) | 01/06/2009");
}

}  // namespace

namespace {

// The waits a session asks for, added up, without waiting.
class SummingClock : public IClock {
 public:
  // Total of every wait asked for; Sleep returns at once, so the tests see the waits without the
  // time passing.
  int waitedMs = 0;
  void Sleep(int milliseconds) override { waitedMs += milliseconds; }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

struct IdleTimeRun {
  // Stays -1 when the child wrote no result.
  int waitedMs = -1;
};

class ConsoleIdleTimeInRig : public IdentifyInRig {
 protected:
  // The device answers "sys stdio" with `stdioRule` (reply lines and keys of its rule).
  // The setting is answered with `settingReply`; the wizard state holds a Wi-Fi and a powerline
  // key.
  IdleTimeRun SetIdleTime(const std::string& stdioRule, const std::string& settingReply = "OK") {
    const std::string result = rig_->WorkDirectory() + "/waited.txt";
    // The device answers "sys stdio" with stdioRule and any "sys stdio <value>" with settingReply.
    RunAgainstDevice(
        "[device]\nlogin-style = login-password\nprompt = \"ras> \"\n[command sys stdio]\n" +
            stdioRule + "\n[command sys stdio *]\nreply = " + settingReply + "\n",
        [&](TSetup& state, TXMLDevice& database) {
          // Both keys are set so the logged-reply test can check they are cut from the log.
          state.WlanKey = "WifiK3yValue";
          state.Nmk = "PlcNmkK3yValue";
          SummingClock clock;
          // The clock is installed before the session and removed after; its total is written only
          // after that.
          InstallClock(&clock);
          TOvTel session(state.FactoryPassword);
          TDev device;
          device.IP = "192.168.1.1";
          state.CurrentDevice = &device;
          SetConsoleIdleTimeout(session, state, database);
          state.CurrentDevice = nullptr;
          InstallClock(nullptr);
          std::ofstream(result) << clock.waitedMs;
        });
    IdleTimeRun run;
    const std::string waited = ReadFile(result);
    if (!waited.empty()) run.waitedMs = std::stoi(waited);
    return run;
  }
  // Counts occurrences, overlapping ones too, since each search restarts one past the last hit.
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(ConsoleIdleTimeInRig, TheSettingFollowsTheUnitTheDeviceReports) {
  struct Case {
    const char* reply;
    const char* setting;
    const char* notSent;
  };
  // 300 seconds is answered with 360 in seconds and 5 minutes with 6 in minutes; 360 seconds is 6
  // minutes, the same span in the unit the device reports.
  for (const Case c :
       {Case{"Console idle timeout: 300 seconds", "sys stdio 360\\r", "sys stdio 6\\r"},
        Case{"Console idle timeout: 5 minutes", "sys stdio 6\\r", "sys stdio 360\\r"}}) {
    SCOPED_TRACE(c.reply);
    const IdleTimeRun run = SetIdleTime(std::string("reply = ") + c.reply);
    EXPECT_EQ(Count(Journal(), "sys stdio\\r"), 1u) << Journal();
    EXPECT_EQ(Count(Journal(), c.setting), 1u) << Journal();
    EXPECT_EQ(Journal().find(c.notSent), std::string::npos) << Journal();
    // The first round succeeded, so no wait was asked for.
    EXPECT_EQ(run.waitedMs, 0);
    EXPECT_NE(Log().find("Disconnected"), std::string::npos) << Log();
  }
}

TEST_F(ConsoleIdleTimeInRig, AFailedSysStdioGetsOneMoreRoundAfterThreeSeconds) {
  // The first "sys stdio" drops the connection; a second round follows after one 3000 ms wait and
  // sends 360.
  const IdleTimeRun run = SetIdleTime("reply = 300 seconds\ndrop-on-call = 1");
  EXPECT_EQ(Count(Journal(), "sys stdio\\r"), 2u) << Journal();
  EXPECT_EQ(Count(Journal(), "sys stdio 360\\r"), 1u) << Journal();
  EXPECT_EQ(run.waitedMs, 3000);
  EXPECT_NE(Log().find("Connected"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Disconnected"), std::string::npos) << Log();
}

TEST_F(ConsoleIdleTimeInRig, KeysInTheLoggedReplyAreCut) {
  SetIdleTime("reply = 300 seconds", "WPA key WifiK3yValue, NMK PlcNmkK3yValue");
  EXPECT_NE(Log().find("WPA key"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("WifiK3yValue"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("PlcNmkK3yValue"), std::string::npos) << Log();
}

TEST_F(ConsoleIdleTimeInRig, ASilentDeviceEndsAfterTheSecondRound) {
  // Every "sys stdio" hangs up: two rounds, then only the disconnect.
  const IdleTimeRun run = SetIdleTime("action = drop");
  // Two rounds and one 3000 ms wait between them; no setting is sent, since neither round got a
  // reply.
  EXPECT_EQ(Count(Journal(), "sys stdio\\r"), 2u) << Journal();
  EXPECT_EQ(run.waitedMs, 3000);
  EXPECT_NE(Log().find("Disconnected"), std::string::npos) << Log();
}

}  // namespace
