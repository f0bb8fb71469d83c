// The gateway's codec and mode pages, offscreen, and the decisions on the choices made: the
// calls' routes, the mode and the final menu.
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/gateway/TVOG_RADIO_MENU_ROUTER_BRIDGE.h"
#include "Ordana/steps/gateway/TVOG_SIP_CODEC.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

// ---- The codec page

struct CodecPageCase {
  // Each case gives the stored state and what the page must show and leave: choiceBefore and
  // choiceAfter are SipCodecChoice values, and g729Shown says whether the G729 button starts
  // checked.
  bool finalMenu;
  int choiceBefore;
  bool g729Shown;
  int choiceAfter;
};

// From the four cases, a set-up always shows G729 and stores 0, even over a stored 2. In the final
// menu a stored 2 shows G711 and stays 2, and a stored 0 shows G729 and stays 0.
TEST(CodecPage, ASetUpStartsOnG729AFinalMenuOnTheGatewaysOrder) {
  for (const CodecPageCase& c :
       {CodecPageCase{false, 2, true, 0}, CodecPageCase{false, 0, true, 0},
        CodecPageCase{true, 2, false, 2}, CodecPageCase{true, 0, true, 0}}) {
    StepRig rig;
    rig.Setup().FinalMenu = c.finalMenu;
    rig.Setup().SipCodecChoice = static_cast<uint8_t>(c.choiceBefore);
    // The step is run with one NEXT outcome to build the page. The cast gives null if the factory
    // made another type, and the ASSERT stops the case before any button is read.
    auto* page = dynamic_cast<TVOG_SIP_CODEC*>(rig.Run("vog_sip_codec", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    // The streamed flags name the failing case, since one loop runs all four.
    EXPECT_EQ(page->rbG729->isChecked(), c.g729Shown) << c.finalMenu << c.choiceBefore;
    EXPECT_EQ(page->rbG711->isChecked(), !c.g729Shown) << c.finalMenu << c.choiceBefore;
    EXPECT_EQ(rig.Setup().SipCodecChoice, c.choiceAfter) << c.finalMenu << c.choiceBefore;
  }
}

TEST(CodecPage, AClickChoosesAtOnce) {
  StepRig rig;
  auto* page = dynamic_cast<TVOG_SIP_CODEC*>(rig.Run("vog_sip_codec", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  // The button text and both note labels come from the built-in added texts, one note for each
  // codec.
  EXPECT_EQ(page->rbG729->text(), BuiltInText(addedtexts::kCodecG729));
  EXPECT_EQ(rig.Pages().Notes().NoteLabel->text(), BuiltInText(addedtexts::kCodecG729Note));
  EXPECT_EQ(rig.Pages().Notes().NoteLabel2->text(), BuiltInText(addedtexts::kCodecG711Note));
  // Each click stores the choice at once, with no Apply: G711 writes 2 and G729 writes 0.
  page->rbG711->click();
  EXPECT_EQ(rig.Setup().SipCodecChoice, 2);
  page->rbG729->click();
  EXPECT_EQ(rig.Setup().SipCodecChoice, 0);
}

// ---- The mode page

TEST(ModePage, StartsOnTheGatewaysModeAndStoresTheChoice) {
  // Each stored mode is tried. The page starts on it, the other button is clicked, and Apply must
  // store the new mode (0 becomes 1, 1 becomes 0). The radio-menu check then routes by it, 1 to
  // Bridge and 0 to Router.
  for (const uint8_t before : {uint8_t{0}, uint8_t{1}}) {
    StepRig rig;
    rig.Setup().BridgeMode = before;
    auto* page = dynamic_cast<TVOG_RADIO_MENU_ROUTER_BRIDGE*>(
        rig.Run("vog_radio_menu_router_bridge", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rbVOG_rbBridge->isChecked(), before == 1);
    EXPECT_EQ(page->rbVOG_rbRouter->isChecked(), before == 0);
    (before ? page->rbVOG_rbRouter : page->rbVOG_rbBridge)->click();
    bool proceed = true;
    // Apply gets a null first argument and a proceed flag. The changed choice must leave the flag
    // true.
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(rig.Setup().BridgeMode, before ? 0 : 1);
    EXPECT_EQ(rig.Run("vog_sa_check_radio_menu", {"Bridge", "Router"}).outcome,
              std::optional<std::string>(before ? "Router" : "Bridge"));
  }
}

TEST(GatewayModePagesLayout, KeepTheirControlsApartAndInsideThePanel) {
  for (const char* type : {"vog_sip_codec", "vog_radio_menu_router_bridge"}) {
    StepRig rig;
    auto* page = dynamic_cast<TStepPage*>(rig.Run(type, {"NEXT"}).step);
    ASSERT_NE(page, nullptr) << type;
    // An empty list of problems means, for each page type, that its controls neither overlap nor
    // leave the inner panel.
    EXPECT_EQ(pagelayout::InnerPanelProblems(page->Inner(), rig.Pages().Notes(), 3),
              std::vector<std::string>{})
        << type;
  }
}

// ---- The decisions

TEST(PstnCallDecision, SipOnlyWhenEveryCallGoesOverTheInternetWithoutReserve) {
  struct Case {
    uint8_t local, longDistance;
    bool localReserve, longReserve;
    const char* outcome;
  };
  // The SIP case has both routes at 1 and no reserve. Each other case changes just one of those
  // four values, and any such change gives PSTN.
  for (const Case& c : {Case{1, 1, false, false, "SIP"}, Case{1, 1, true, false, "PSTN"},
                        Case{1, 1, false, true, "PSTN"}, Case{0, 1, false, false, "PSTN"},
                        Case{1, 0, false, false, "PSTN"}}) {
    StepRig rig;
    rig.Services().familyStores.Keep(SipAdapterStores::kFamily,
                                     CreateSipAdapterStores(rig.Services()));
    rig.Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(rig.Services()));
    TVOGSIP& plan = *rig.Setup().VoipSip;
    plan.LocalRoute = c.local;
    plan.LongRoute = c.longDistance;
    plan.LocalReserve = c.localReserve;
    plan.LongReserve = c.longReserve;
    EXPECT_EQ(rig.Run("vog_sa_check_pstn_call", {"PSTN", "SIP"}).outcome,
              std::optional<std::string>(c.outcome))
        << int{c.local} << int{c.longDistance} << c.localReserve << c.longReserve;
  }
}

// Under the step type's own name the provider is not looked at: the final menu decides.
TEST(TypeMasterDecision, TheFinalMenuDecidesUnderTheUsualName) {
  for (const bool finalMenu : {false, true}) {
    StepRig rig;
    // The sample providers file is copied into the rig's own program directory and loaded there.
    // Even so, the outcome follows FinalMenu alone (true gives One, false gives All), and the flag
    // is left as it was.
    QFile::copy(QString(build_paths::kProgramDir) + "/providersip.xml",
                rig.ProgramDir() + "providersip.xml");
    TXMLProviderSIP providers(rig.ProgramDir().toStdString());
    providers.Load();
    rig.Devices().sipProviders = &providers;
    rig.Setup().FinalMenu = finalMenu;
    EXPECT_EQ(rig.Run("vog_sa_check_type_master", {"One", "All"}).outcome,
              std::optional<std::string>(finalMenu ? "One" : "All"));
    EXPECT_EQ(rig.Setup().FinalMenu, finalMenu);
  }
}

}  // namespace
