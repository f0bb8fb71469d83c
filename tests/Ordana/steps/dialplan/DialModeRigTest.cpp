// The dialling-type page against the simulated gateway of data/ over the real Kestrum.so: what the
// gateway reports chooses the radio button (auto chooses none, and leaving keeps it), the page's
// own session holds the question and the exit, and a connect value with a control character
// reaches no device.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_MODE.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

// The gateway of data/ answering the dialling-type question with reply.
struct GatewayRig : OwnModelRig {
  explicit GatewayRig(const std::string& reply)
      : OwnModelRig("gateway", "VG-10", Profile(reply), {.kestrum = true}) {
    rig.Services().familyStores.Keep(SipAdapterStores::kFamily,
                                     CreateSipAdapterStores(rig.Services()));
    rig.Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(rig.Services()));
  }
  static devsim::DeviceProfile Profile(const std::string& reply) {
    devsim::DeviceProfile profile =
        devsim::DeviceProfile::Parse(FamilyFile("gateway", "VG-10.profile"));
    for (devsim::CommandRule& rule : profile.commands)
      if (rule.command == dialpages::kDialTypeQuery) rule.reply = reply;
    return profile;
  }
  TVOGSIP& Plan() { return *State().VoipSip; }
  TVOG_SIP_DIAL_MODE& Show() {
    const StepRun run = Run("vog_sip_dial_mode", {"NEXT"});
    auto* page = dynamic_cast<TVOG_SIP_DIAL_MODE*>(run.step);
    if (!page) throw std::runtime_error("the dialling-type page was not built: " + run.error);
    return *page;
  }
  std::vector<std::string> StepLines() const {
    std::vector<std::string> lines = LinesUpTo("sys quit");
    std::erase(lines, "blank command");
    return lines;
  }
};

struct ModeCase {
  const char* name;
  const char* reply;
  uint8_t before;  // the plan's type before the page
  bool tone, pulse;
  uint8_t after;  // once the page is left as it was shown
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class DialModePage : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DialModePage, StartsOnWhatTheGatewayReports) {
  const ModeCase& c = GetParam();
  GatewayRig gateway(c.reply);
  gateway.Plan().DialType = c.before;
  TVOG_SIP_DIAL_MODE& page = gateway.Show();
  EXPECT_EQ(page.rbVOGSIP_TONE->isChecked(), c.tone);
  EXPECT_EQ(page.rbVOGSIP_PULSE->isChecked(), c.pulse);
  EXPECT_EQ(gateway.StepLines(), (std::vector<std::string>{"voi  co pstn getT", "sys quit"}));
  bool proceed = true;
  page.Apply(nullptr, proceed);
  EXPECT_EQ(gateway.Plan().DialType, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DialModePage,
    ::testing::Values(ModeCase{"Pulse", "spVoicePSTN->dialingType = 2", 2, false, true, 1},
                      ModeCase{"Tone", "spVoicePSTN->dialingType = 1", 0, true, false, 2},
                      // A gateway that detects the type: nothing chosen, auto kept.
                      ModeCase{"Auto", "spVoicePSTN->dialingType = 0", 1, false, false, 0},
                      // An answer without the type leaves the plan's.
                      ModeCase{"NoTypeKeepsTone", "Unknown command", 2, true, false, 2},
                      ModeCase{"NoTypeKeepsAuto", "Unknown command", 0, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialModePageChoice, AClickChoosesAndEnablesNext) {
  GatewayRig gateway("spVoicePSTN->dialingType = 0");
  TVOG_SIP_DIAL_MODE& page = gateway.Show();
  gateway.rig.View().nextEnabled = false;
  page.rbVOGSIP_TONE->click();
  EXPECT_TRUE(gateway.rig.View().nextEnabled);
  bool proceed = true;
  page.Apply(nullptr, proceed);
  EXPECT_EQ(gateway.Plan().DialType, 2);
}

TEST(DialModePageInput, AControlCharacterInAConnectValueReachesNoDevice) {
  GatewayRig gateway("spVoicePSTN->dialingType = 2");
  gateway.device.Password = "1234\r\nsys reboot";
  gateway.Plan().DialType = 2;
  TVOG_SIP_DIAL_MODE& page = gateway.Show();
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
  EXPECT_TRUE(page.rbVOGSIP_TONE->isChecked()) << "the plan's type stays";
}

}  // namespace
