// The SALVANTO 4G's operating mode against the sample's simulated console over Kestrum: read,
// switched to the Ethernet router, read again; other models and a silent router pass untouched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TStepAlgoritm.h"

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "SALVANTO 4G";

struct SlvRig : OwnModelRig {
  SlvRig() : OwnModelRig(SampleModel{kModel}, ModelProfile(kModel), {.kestrum = true}) {}
  // The steps' own lines up to the last exit; the session's keep-alive left out.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = LinesUpTo("exit");
    std::erase(lines, std::string("blank command"));
    return lines;
  }
};

TEST(SlvMode, The4gRouterIsSwitchedToTheEthernetRouterAndThenPasses) {
  SlvRig router;
  StepRun run = router.Run("slv_sa_get_mode", {"Next", "ChangeMode"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("ChangeMode"));

  run = router.Run("slv_sa_set_mode", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits.back(), 5000) << "the router is given time to apply its mode";
  EXPECT_EQ(router.console->Variable("opmode"), "Ethernet Router");

  // Read again: the router already works so, which a page of its own says where the scenario
  // has one.
  run = router.Run("slv_sa_get_mode", {"Next", "ChangeMode", "AlreadyInMode"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("AlreadyInMode"));
  run = router.Run("slv_sa_get_mode", {"Next", "ChangeMode"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(router.Lines(),
            (std::vector<std::string>{"sys status", "exit", "sys mode gateway", "sys apply", "exit",
                                      "sys status", "exit", "sys status", "exit"}));
}

// The user stops the switch while the router applies its mode, by the main window's rule (at the
// first point where the device is whole): the switch is not cut, the stop then names the mode the
// router was switched to, and the chain ends at the step.
TEST(SlvMode, AStopDuringTheSwitchSaysTheSwitchWasMade) {
  SlvRig router;
  struct StopWhileApplying : IStepWaits {
    SlvRig& rig;
    std::optional<DeviceLeft> left;
    explicit StopWhileApplying(SlvRig& r) : rig(r) {}
    bool Wait(int milliseconds) override {
      if (milliseconds == 5000 && !left)
        StopWhenWhole(rig.rig.Services(), [this](DeviceLeft how) {
          left = how;
          rig.State().CancelRequested = true;
        });
      return rig.rig.Waits().Wait(milliseconds) && !rig.State().CancelRequested;
    }
    void SleepNoPump(int) override {}
    QDateTime Now() override { return rig.rig.Waits().Now(); }
  } user(router);
  router.rig.Services().waits = &user;
  const StepRun run = router.Run("slv_sa_set_mode", {"Next"});
  EXPECT_EQ(run.outcome, std::nullopt) << "the chain ends at the stopped step";
  EXPECT_TRUE(user.left.has_value()) << "the stop comes once the switch is whole";
  EXPECT_EQ(router.console->Variable("opmode"), "Ethernet Router");
  // The words name the mode the router is in now, not settings.
  EXPECT_EQ(router.rig.LastWords(true),
            "Остановлено. Роутер переведён в режим Ethernet-маршрутизатора и больше не "
            "подключается к Интернету через сеть 4G.");
  EXPECT_EQ(router.Lines(), (std::vector<std::string>{"sys mode gateway", "sys apply", "exit"}));
}

// Only the model named exactly so has modes: no other (nor the same name in other letters) is
// logged in to.
TEST(SlvMode, OtherModelsPassWithoutALogin) {
  for (const char* model : {"SALVANTO", "salvanto 4g", "SALVANTO 4G "}) {
    SlvRig router;
    router.device.Model = model;
    const StepRun run = router.Run("slv_sa_get_mode", {"Next", "ChangeMode"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << model;
    EXPECT_TRUE(router.console->Journal().Received().empty()) << model;
  }
}

// A router that refuses the login is taken to be in the right mode, but never said to be in it
// (its mode was not read); the switch changes nothing and names the page that says the router
// did not answer (or "Next" where the scenario has none).
TEST(SlvMode, ARefusedLoginPassesAndTheSwitchSaysItChangedNothing) {
  for (const bool pageOfItsOwn : {true, false}) {
    SlvRig router;
    router.device.Password = "wrong";
    StepRun run = router.Run("slv_sa_get_mode", {"Next", "ChangeMode", "AlreadyInMode"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
    const std::vector<std::string> outcomes =
        pageOfItsOwn ? std::vector<std::string>{"Next", "DeviceNotResponse"}
                     : std::vector<std::string>{"Next"};
    run = router.Run("slv_sa_set_mode", outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(pageOfItsOwn ? "DeviceNotResponse" : "Next"));
    EXPECT_EQ(router.console->Variable("opmode"), "4G Router");
    EXPECT_EQ(router.console->Journal().Received().find("sys mode"), std::string::npos);
  }
}

}  // namespace
