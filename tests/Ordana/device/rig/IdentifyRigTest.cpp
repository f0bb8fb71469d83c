// Identification over the console session: the real Kestrum.so in the rig's PC namespace, the
// simulated device at 192.168.1.1:23 in the device namespace.
#include "ComClient.h"
#include "netrig/NetRig.h"

#include "RegistryStore.h"
#include "TDev.h"
#include "TOvTel.h"
#include "TSetup.h"
#include "TXMLDevice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using pelix::search::testing::JournalBytes;
using pelix::search::testing::ReadFile;
using routelynx::netrig::NetRig;

namespace {

std::string ModelProfile(std::string model) {
  std::replace(model.begin(), model.end(), ' ', '_');
  return ReadFile(std::string(DEVSIM_MODEL_PROFILE_DIR) + "/" + model + ".profile");
}

// A console of the given atsh and show version replies, or the sample model's when empty.
std::string Console(const std::string& atsh, const std::string& showVersion,
                    const std::string& extra = {}, const std::string& password = "6381") {
  return "[device]\nlogin-style = login-password\npassword = " + password +
         "\nprompt = \"ras> \"\n[command sys atsh]\n" + atsh + "\n[command show version]\n" +
         showVersion +
         "\n[command sys quit]\naction = close\n[command quit]\naction = close\n"
         "[command exit]\naction = close\n" +
         extra;
}

struct Outcome {
  int status = -1;
  std::string model, firmware, stateModel, remembered;
  int wirelessMode = -1;
};

class IdentifyInRig : public ::testing::Test {
 protected:
  void SetUp() override {
    NETRIG_REQUIRE_RIG();
    servers_ = std::make_unique<pelix::search::testing::RegisteredServers>();
    ASSERT_TRUE(servers_->Registered());
    rig_ = std::make_unique<NetRig>();
  }

  // Serves `profile` on the device's address for one identification in the PC namespace; the
  // outcome comes back through a file, since the session runs in a child process.
  Outcome Identify(const std::string& profileText, const std::string& remembered = {}) {
    const std::string dir = rig_->workDirectory();
    const std::string profile = dir + "/device.profile", log = dir + "/devsim.log";
    journal_ = dir + "/journal" + std::to_string(++runs_) + ".txt";
    std::ofstream(profile) << profileText;
    std::filesystem::remove(log);
    const pid_t devsim = rig_->startInDevice(
        {DEVSIM_PATH, "--listen", "192.168.1.1:23", "--profile", profile, "--journal", journal_}, {}, log);
    for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string result = dir + "/outcome.txt";
    program_ = dir + "/program" + std::to_string(runs_) + "/";
    std::filesystem::create_directories(program_);
    std::filesystem::copy_file(std::string(ROUTELYNX_PROGRAM_DIR) + "/device.xml", program_ + "device.xml");
    const std::string program = program_;
    EXPECT_TRUE(rig_->inPc([&] {
      TSetup state("SETUP.INI", program, program);
      ::Setup = &state;
      TXMLDevice database(state);
      TOvTel session(state.FactoryPassword);
      TDev device;
      device.IP = "192.168.1.1";
      device.MAC = "02:52:4C:00:00:01";
      if (!remembered.empty()) RegWriteDeviceListEntry(device.MAC, remembered);
      std::string reply;
      device.Identify(session, state, database, reply);
      std::string stored;
      RegReadDeviceListEntry("02:52:4c:00:00:01", stored);
      std::ofstream(result) << device.Status << "\n" << device.Model << "\n" << device.Firmware << "\n"
                            << state.Model << "\n" << stored << "\n" << int(device.WirelessMode) << "\n";
      ::Setup = nullptr;
    }, std::chrono::seconds(90)));
    rig_->stop(devsim);
    std::istringstream in(ReadFile(result));
    Outcome out;
    std::string status, mode;
    std::getline(in, status);
    std::getline(in, out.model);
    std::getline(in, out.firmware);
    std::getline(in, out.stateModel);
    std::getline(in, out.remembered);
    std::getline(in, mode);
    out.status = status.empty() ? -1 : std::stoi(status);
    out.wirelessMode = mode.empty() ? -1 : std::stoi(mode);
    return out;
  }
  std::string Journal() const { return JournalBytes(journal_); }
  std::string Log() const { return ReadFile(program_ + "LOG.TXT"); }

  std::unique_ptr<pelix::search::testing::RegisteredServers> servers_;
  std::unique_ptr<NetRig> rig_;
  std::string journal_, program_;
  int runs_ = 0;
};

TEST_F(IdentifyInRig, EverySampleModelByItsOwnConsole) {
  struct Case {
    const char* model;
    const char* firmware;
  };
  for (const Case c : {Case{"R-5300", "V2.0(AB.1) | 01/06/2009"}, Case{"R-5300 TMV", ""},
                       Case{"R-5301VL-Q1", ""}, Case{"R-720W", ""}, Case{"SALVANTO", ""},
                       Case{"VRX718S EE", ""}, Case{"VRX960N EE", ""}}) {
    SCOPED_TRACE(c.model);
    const Outcome out = Identify(ModelProfile(c.model));
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.model, c.model);
    EXPECT_EQ(out.stateModel, c.model);
    EXPECT_EQ(out.remembered, c.model);
    EXPECT_FALSE(out.firmware.empty());
    if (*c.firmware) EXPECT_EQ(out.firmware, c.firmware);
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

class IdentifyForms : public IdentifyInRig, public ::testing::WithParamInterface<FormCase> {};

TEST_P(IdentifyForms, StatusModelAndFirmware) {
  const FormCase& c = GetParam();
  const Outcome out = Identify(Console(c.atsh, c.showVersion));
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.model, c.model);
  EXPECT_EQ(out.firmware, c.firmware);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdentifyForms,
    ::testing::Values(
        FormCase{"FwVersionLabel", "reply = Product Model : R-5300\nreply = F/W version : V1.0(AA.1)",
                 "reply = nothing", 0, "R-5300", "V1.0(AA.1)"},
        FormCase{"OvNosVersionLabel", "reply = Product Model : R-5300\nreply = OvNOS version : V1.0(AA.1)",
                 "reply = nothing", 0, "R-5300", "V1.0(AA.1)"},
        FormCase{"ShowVersionNamesAKnownModel", "reply = Product Model : X-9\nreply = F/W version : 1",
                 "reply = Product model : R-720W\nreply = Firmware version : V3.1", 0, "R-720W", "V3.1"},
        // A model text that could name another registry key is no answer; show version is asked.
        FormCase{"ModelWithASeparatorIsRefused",
                 "reply = Product Model : ../R-5300\nreply = F/W version : 1",
                 "reply = Product model : R-5300\nreply = Firmware version : V2", 0, "R-5300", "V2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentifyInRig, UnknownModelLeavesWithQuit) {
  const Outcome out = Identify(Console("reply = Product Model : X-9\nreply = F/W version : 1",
                                       "reply = Product model : X-9\nreply = Firmware version : 7"));
  EXPECT_EQ(out.status, 50);
  EXPECT_EQ(out.model, "X-9");
  EXPECT_EQ(out.firmware, "7");
  EXPECT_EQ(out.stateModel, "X-9");
  EXPECT_EQ(out.remembered, "");
  EXPECT_NE(Journal().find("quit\\r"), std::string::npos) << Journal();
  EXPECT_EQ(Journal().find("sys quit"), std::string::npos) << Journal();
}

TEST_F(IdentifyInRig, RefusedLoginKeepsTheRememberedModelAndNeverLogsThePassword) {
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
  for (const Case c : {Case{"Now: LAN dhcp on", "Now: AP", 0}, Case{"Now: LAN dhcp off", "Now: AP", 1},
                       Case{"Now: LAN dhcp off", "Now: Client", 2}}) {
    SCOPED_TRACE(c.expected);
    const Outcome out = Identify(Console(
        "reply = Product Model          : R-720W\nreply = RAS version            : V1", "reply = x",
        std::string("[command ip dhcp ?]\nreply = ") + c.dhcp + "\n[command wlan mode ?]\nreply = " + c.mode));
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.wirelessMode, c.expected);
    EXPECT_EQ(Journal().find("wlan mode ?") != std::string::npos, c.expected != 0);
  }
}

}  // namespace

namespace {

TEST_F(IdentifyInRig, TheSampleRouterOfScriptsRun) {
  const Outcome out = Identify(ReadFile(DEVSIM_PROFILE_DIR "/r5300.profile"));
  EXPECT_EQ(out.status, 0) << Journal();
  EXPECT_EQ(out.model, "R-5300");
  EXPECT_EQ(out.firmware, "V2.0(AB.1) | 01/06/2009");
}

}  // namespace
