// The LAN address move over the wizard's console session (the real Kestrum.so) against
// simulated devices of the sample models on 127.0.0.1. Outside a network namespace of its own the
// simulated device never moves, so these runs end where the device is looked for at its new
// address; the move itself and the PC following it run in the network rig.

#include <gtest/gtest.h>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/NodeGridRow.h"
#include "Ordana/device/console/TOvTel.h"

namespace {

const std::vector<std::string> kOutcomes = {"Next", "DeviceNotPresent"};

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

// A device of a sample model at 127.0.0.1 as the current device, with the wizard's console
// session pointed at it.
struct LanRig : ConsoleStepsRig {
  std::unique_ptr<TOvTel> session;

  explicit LanRig(const std::string& model, const std::string& target)
      : ConsoleStepsRig(model, ModelProfile(model)) {
    session = std::make_unique<TOvTel>(Setup().FactoryPassword);
    session->SetPort(console.Port());
    deviceLayer.kestrum = session.get();
    deviceLayer.InstallGlobals();
    Setup().DeviceLanIp = target;
  }
  StepRun Move() { return Run("eth_sa_set_lan_ip", kOutcomes); }
};

}  // namespace

// The provider's value reaches a console line only as a plain dotted address other than the
// device's own; the factory address means no move.
TEST(LanAddressStep, NothingIsSentWithoutADottedAddressOtherThanTheDevicesOwn) {
  for (const char* target : {"", "192.168.1.1", "127.0.0.1", "192.168.10.1\r\nsys romreset",
                             "192.168.10.1; sys romreset", "192.168.10", "192.168.10.256",
                             " 192.168.10.1", "192.168.010.1"}) {
    LanRig rig("VRX960N EE", target);
    const StepRun run = rig.Move();
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << target;
    EXPECT_EQ(rig.console.SessionCount(), 0u) << target;
    EXPECT_EQ(rig.device.IP, "127.0.0.1") << target;
    EXPECT_TRUE(run.waits.empty()) << target;
  }
}

// Each model's lines go out in one session that is closed afterwards; the device is then looked
// for at its new address (here it cannot move: nothing answers there).
TEST(LanAddressStep, TheModelsLinesGoOutAndTheDeviceIsLookedForAtItsNewAddress) {
  const struct {
    const char* model;
    std::vector<std::string> lines;
  } cases[] = {
      {"VRX960N EE", {"ip lanip 127.0.0.2"}},
      {"SALVANTO", {"lan addr 127.0.0.2", "lan dhcp client 127.0.0.33 127.0.0.62", "sys apply"}},
  };
  for (const auto& c : cases) {
    LanRig rig(c.model, "127.0.0.2");
    const StepRun run = rig.Move();
    EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent")) << c.model;
    EXPECT_EQ(rig.device.IP, "127.0.0.2") << "the address was changed already";
    EXPECT_EQ(run.waits, std::vector<int>{5000}) << c.model;
    ASSERT_EQ(rig.console.SessionCount(), 1u) << c.model;
    EXPECT_TRUE(rig.console.Journal().WaitFor("exit", std::chrono::seconds(10)));
    std::vector<std::string> sent = ConsoleLines(rig.console, 1);
    // A session that ends within a second of its login sends a blank line before the exit.
    std::erase(sent, "blank command");
    ASSERT_GE(sent.size(), c.lines.size() + 1) << c.model;
    EXPECT_EQ(sent.back(), "exit") << "the session is left";
    sent.pop_back();
    EXPECT_EQ(std::vector<std::string>(sent.end() - static_cast<long>(c.lines.size()), sent.end()),
              c.lines)
        << c.model;
  }
}

// The device's row of the node grid shows where the device moved, as the record does; a device
// that never took the lines keeps its row as it was.
TEST(LanAddressStep, TheNodeGridShowsTheNewAddressOnceTheDeviceMoved) {
  for (const bool answers : {true, false}) {
    LanRig rig("VRX960N EE", "127.0.0.2");
    NodeGridRow grid(rig, rig.device, *rig.devices);
    if (!answers) rig.console.Stop();
    rig.Move();
    EXPECT_EQ(grid.shown,
              answers ? std::vector<std::string>{"1 127.0.0.2"} : std::vector<std::string>{})
        << answers;
    EXPECT_EQ(rig.device.IP, answers ? "127.0.0.2" : "127.0.0.1") << answers;
  }
}

TEST(LanAddressStep, ADeviceThatDoesNotAnswerIsNotPresentAndKeepsItsAddress) {
  LanRig rig("VRX960N EE", "192.168.10.1");
  rig.console.Stop();
  const StepRun run = rig.Move();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(rig.device.IP, "127.0.0.1");
  EXPECT_TRUE(run.waits.empty());
}

class LanAddressStepStop : public ::testing::TestWithParam<StopKind> {};

// A stop during the wait after the move ends the step there: no renewal, no second session.
TEST_P(LanAddressStepStop, EndsAfterTheMoveWithNoOutcome) {
  LanRig rig("VRX960N EE", "127.0.0.2");
  StopAtWait waits(rig.Waits(), rig.Setup(), 1,
                   [&rig] { RaiseStop(rig.Setup(), rig.Services(), GetParam()); });
  rig.Services().waits = &waits;
  const StepRun run = rig.Move();
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.console.SessionCount(), 1u);
  EXPECT_EQ(rig.device.IP, "127.0.0.2");
}

INSTANTIATE_TEST_SUITE_P(Flags, LanAddressStepStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// Without a search server the adapter checks only warn: the failure is logged, "Next".
TEST(AdapterChecks, WithoutTheSearchServerTheChecksLogWhyAndGoOn) {
  const struct {
    const char* type;
    std::vector<std::string> outcomes;
  } cases[] = {
      {"new_a_check_adapters",
       {"NoAdapters", "OneAdapterStaticIP", "ManyAdaptersStaticIP", "Next"}},
      {"new_a_check_wifi_adapter", {"WIFIAdapterOn", "Next"}},
  };
  for (const auto& c : cases) {
    StepRig rig;
    const StepRun run = rig.Run(c.type, c.outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << c.type;
    bool logged = false;
    for (const std::string& line : rig.Log())
      logged = logged || line.find("Pelix") != std::string::npos;
    EXPECT_TRUE(logged) << c.type;
  }
}
