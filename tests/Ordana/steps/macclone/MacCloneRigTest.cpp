// The LAN address move before the clone write, in the network lab: the simulated router in the
// device namespace moves to the provider's address once the wizard leaves its console, and its
// web side takes (or lacks) the session time-out form that decides how long the wizard waits for
// it.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/Ordana/steps/macclone/MacCloneRig.h"
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;

namespace {

const char* kTimeoutForm =
    "[route POST /goform/formSysTimeoutSetup]\nuser = admin\npassword = 6381\nstatus = 302\n";

struct MoveCase {
  const char* name;
  bool webForm;  // the device's web side takes the time-out form
  bool stop;     // the user cancels while the device comes back
  std::vector<int> waits;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class CloneMove : public ::testing::TestWithParam<MoveCase> {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

TEST_P(CloneMove, TheRouterMovesToTheProvidersAddressBeforeTheClone) {
  const MoveCase& c = GetParam();
  NetLab lab;
  const std::string profile = lab.WorkDirectory() + "/router.profile";
  std::ofstream(profile) << CloneProfile("up", "00-00-00-00-00-00")
                         << (c.webForm ? kTimeoutForm : "");
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  const std::string devsimLog = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile", profile,
                     "--journal", journal},
                    {}, devsimLog);
  ASSERT_TRUE(netlab::WaitForFileText(devsimLog, "listening", 10s)) << ReadWholeFile(devsimLog);

  EXPECT_TRUE(lab.InPc(
      [&c] {
        CloneRig steps(CloneProfile("up", "00-00-00-00-00-00"), false);
        steps.device.IP = "192.168.1.1";
        TSetup& state = steps.rig.Setup();
        state.DeviceLanIp = "192.168.10.1";
        // The clone check found the MAC on the device already: nothing to write afterwards.
        state.CloneMac = "00:00:00:00:00:00";
        state.DeviceWanMac = "00-00-00-00-00-00";
        StopAtWait stop(steps.rig.Waits(), state, 2, [&state] { state.CancelRequested = true; });
        if (c.stop) steps.rig.Services().waits = &stop;
        const StepRun run = steps.Run("algoritm_wan_clone", {"Next", "DeviceNotPresent"});
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, c.stop ? std::nullopt : std::optional<std::string>("Next"));
        EXPECT_EQ(run.waits, c.waits);
        EXPECT_EQ(steps.device.IP, "192.168.10.1");
        // The next step of the chain sets titles of its own.
        if (c.stop) {
          EXPECT_EQ(steps.rig.View().titles[TitleLine::MSName].toStdString(),
                    "Изменение адреса устройства...");
        }
        EXPECT_EQ(state.WanMac, c.stop ? "" : "000000000000");
      },
      60s))
      << ReadWholeFile(journal);

  // The device moves once the wizard has left its console, on a thread of its own.
  EXPECT_TRUE(netlab::WaitForFileText(journal, "moved to 192.168.10.1/24", 10s));
  const std::string text = ReadWholeFile(journal);
  std::size_t at = 0;
  for (const char* line :
       {"\"ip addr 192.168.10.1\\r", "\"ip dhcp client 192.168.10.33 192.168.10.66\\r",
        "\"sys reload\\r", "\"exit\\r", "moved to 192.168.10.1/24"}) {
    at = text.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " in order in\n" << text;
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(text.find("#2 open"), std::string::npos) << "one session: the move's";
  EXPECT_EQ(text.find("web POST \"/goform/formSysTimeoutSetup\" status 302") != std::string::npos,
            c.webForm);
  EXPECT_NE(lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev0"}).find("192.168.10.1/24"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    WebSides, CloneMove,
    ::testing::Values(MoveCase{"SessionTimeOutShortened", true, false, {1000, 30000, 1500}},
                      MoveCase{"SessionTimeOutNotTaken", false, false, {1000, 300000, 1500}},
                      MoveCase{"CancelledWhileTheRouterComesBack", true, true, {1000, 30000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
