// The gateway's router and bridge mode steps through the factory against the sample VoIP
// gateway of data/ over the real Kestrum.so, in the cases that never move it: the lines of the
// step's own session, its outcome, the mode flag and the remembered bridge address. The switch
// itself, which moves the gateway and the PC's addresses, runs end to end in a network lab
// (tests/Ordana/e2e/GatewayBridgeTest.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5301VL-Q1";
constexpr const char* kBridge = "vog_sa_set_bridge";
constexpr const char* kRouter = "vog_sa_set_router";
const std::vector<std::string> kOutcomes = {"CanNotFind", "Next"};

devsim::CommandRule& RuleOf(devsim::DeviceProfile& profile, const std::string& command) {
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command) return rule;
  throw std::runtime_error("the sample gateway has no rule for " + command);
}

// The sample gateway in the mode given, with a bridge address remembered from before.
struct ModeRig : OwnModelRig {
  explicit ModeRig(const std::string& mode, devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, WithMode(std::move(profile), mode), {.kestrum = true}) {
    RegWriteR5301VLAddress("192.168.5.1", "02:52:4c:00:01:01", Registry());
  }
  static devsim::DeviceProfile WithMode(devsim::DeviceProfile profile, const std::string& mode) {
    profile.variables.push_back({"mode", mode});
    return profile;
  }
  platform::win::Registry& Registry() { return *rig.Services().registry; }
  bool Remembered() {
    std::string ip, mac;
    return RegReadR5301VLAddress(ip, mac, Registry());
  }
  std::vector<std::string> SessionLines(unsigned session) const {
    return GatewaySessionLines(*this, session);
  }
  bool Logged(const std::string& part) const { return GatewayLogged(*this, part); }
};

bool Holds(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// A bridge already: nothing changes on the gateway, the flag says bridge.
TEST(GatewayModeSwitch, ABridgeIsLeftAsItIs) {
  ModeRig gateway("bridge");
  const StepRun run = gateway.Run(kBridge, kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1), (std::vector<std::string>{"sys atsh", "sys opmode disp",
                                                               "sys opmode disp", "sys quit"}));
  EXPECT_EQ(gateway.State().BridgeMode, 1);
  EXPECT_EQ(gateway.device.IP, "127.0.0.1");
}

// A router whose WAN MAC cannot be read is left untouched: no service line, no address, nothing
// remembered.
TEST(GatewayModeSwitch, AnUnreadableWanMacChangesNothing) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "sys ethctl disp enet1").reply =
      "enet1 Port Status:\r\nLinkSt         =          5\r\nMac            =          ?";
  ModeRig gateway("router", std::move(profile));
  RegDeleteR5301VLAddress(gateway.Registry());
  EXPECT_EQ(gateway.Run(kBridge, kOutcomes).outcome, std::optional<std::string>("CanNotFind"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{"sys atsh", "sys opmode disp", "sys opmode disp", "sys atsh",
                                "sys ethctl disp enet1", "sys ethctl disp enet1", "sys quit"}));
  EXPECT_TRUE(gateway.Logged("The gateway's WAN MAC cannot be read"));
  EXPECT_EQ(gateway.State().BridgeMode, 0);
  EXPECT_FALSE(gateway.Remembered());
}

// A refused management address ends the switch before the mode changes; the services were opened
// by then. Without a PC interface to give an address the management address is the first one.
TEST(GatewayModeSwitch, ARefusedManagementAddressEndsBeforeTheSwitch) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "sys opmode mgmtip ").action = devsim::CommandAction::Drop;
  ModeRig gateway("router", std::move(profile));
  RegDeleteR5301VLAddress(gateway.Registry());
  EXPECT_EQ(gateway.Run(kBridge, kOutcomes).outcome, std::optional<std::string>("CanNotFind"));
  gateway.LinesUpTo("sys opmode mgmtip 192.168.5.1");
  const std::vector<std::string> lines = gateway.SessionLines(1);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "sys atsh", "sys opmode disp", "sys opmode disp", "sys atsh",
                       "sys ethctl disp enet1", "sys rmtmgmt load", "sys rmtmgmt telnet 0",
                       "sys rmtmgmt ftp 0", "sys rmtmgmt www 0", "sys rmtmgmt icmp 0",
                       "sys rmtmgmt sntp 0", "sys rmtmgmt dns 0", "sys rmtmgmt save",
                       "sys netbios filter off", "sys atsh", "sys opmode mgmtip 192.168.5.1"}));
  EXPECT_FALSE(Holds(lines, "sys opmode bridge"));
  EXPECT_TRUE(gateway.Logged("The gateway refused its management address"));
  EXPECT_EQ(gateway.State().BridgeMode, 0);
  EXPECT_FALSE(gateway.Remembered());
}

// A gateway that does not answer: nothing changes, each step keeps its flag.
TEST(GatewayModeSwitch, ASilentGatewayIsNotFound) {
  for (const char* type : {kBridge, kRouter}) {
    SCOPED_TRACE(type);
    ModeRig gateway("bridge");
    gateway.console->Stop();
    EXPECT_EQ(gateway.Run(type, kOutcomes).outcome, std::optional<std::string>("CanNotFind"));
    EXPECT_EQ(gateway.State().BridgeMode, std::string(type) == kBridge ? 0 : 1);
    EXPECT_TRUE(gateway.Remembered());
  }
}

// A mode reply that shows neither mode tells nothing: neither switch is taken as done, nothing is
// sent after the query, each step keeps its flag and the remembered bridge address stays.
TEST(GatewayModeSwitch, AReplyWithNeitherModeIsNoMode) {
  const struct {
    const char* type;
    std::vector<std::string> lines;
    int bridgeMode;
  } cases[] = {
      {kBridge, {"sys atsh", "sys opmode disp", "sys opmode disp", "sys quit"}, 0},
      {kRouter, {"sys opmode disp", "sys quit"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    devsim::DeviceProfile profile = ModelProfile(kModel);
    RuleOf(profile, "sys opmode disp").reply = "Unknown command";
    ModeRig gateway("router", std::move(profile));
    EXPECT_EQ(gateway.Run(c.type, kOutcomes).outcome, std::optional<std::string>("CanNotFind"));
    gateway.LinesUpTo("sys quit");
    EXPECT_EQ(gateway.SessionLines(1), c.lines);
    EXPECT_EQ(gateway.State().BridgeMode, c.bridgeMode);
    EXPECT_TRUE(gateway.Remembered());
    EXPECT_EQ(gateway.device.IP, "127.0.0.1");
    EXPECT_TRUE(gateway.Logged("Unknown command"));
  }
}

// A router already: nothing is sent but the query, and the remembered bridge address goes.
TEST(GatewayModeSwitch, ARouterIsLeftAsItIsAndTheBridgeAddressForgotten) {
  ModeRig gateway("router");
  const StepRun run = gateway.Run(kRouter, kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1), (std::vector<std::string>{"sys opmode disp", "sys quit"}));
  EXPECT_EQ(gateway.State().BridgeMode, 0);
  EXPECT_FALSE(gateway.Remembered());
  EXPECT_EQ(gateway.device.IP, "127.0.0.1");
}

// A bridge is switched back: it restarts, the record follows it to its LAN address after the
// gateway's 30 s, and the remembered address goes.
TEST(GatewayModeSwitch, ABridgeIsSwitchedBackToARouter) {
  ModeRig gateway("bridge");
  const StepRun run = gateway.Run(kRouter, kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys opmode router");
  // The gateway hangs up as it restarts: what follows the switch may not reach it.
  std::vector<std::string> lines = gateway.SessionLines(1);
  lines.resize(std::min<std::size_t>(lines.size(), 2));
  EXPECT_EQ(lines, (std::vector<std::string>{"sys opmode disp", "sys opmode router"}));
  EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 30000), run.waits.end());
  EXPECT_TRUE(gateway.Logged("sys opmode router"));
  EXPECT_EQ(gateway.State().BridgeMode, 0);
  EXPECT_FALSE(gateway.Remembered());
  EXPECT_EQ(gateway.device.IP, gateway.rig.Services().addresses.factory);
}

TEST(GatewayModeSwitch, TheFixedBranchIsManual) {
  ModeRig gateway("router");
  EXPECT_EQ(gateway.Run("algoritm_manual_edit_channel_2", {"ManualRegim"}).outcome,
            std::optional<std::string>("ManualRegim"));
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
}

}  // namespace
