// The WAN addressing and DMZ steps over the sample stores on an offscreen page host: the three
// branch decisions as one table, the fixed-address page (the mask filled in on leaving the
// address, what Apply stores, the note after a failed check, NEXT by the set-ups' rule) and the
// DMZ page; and the parts of
// the Internet check that need no device: the state history, its verdict and the portal's host.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/wancheck/TStepDMZ.h"
#include "Ordana/steps/wancheck/TStepWAN_IP.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace {

// --- the branch decisions

struct DecisionCase {
  const char* name;
  const char* type;
  std::function<void(SampleStoresRig&)> arrange;
  const char* outcome;
  bool dmzAfter = true;  // the DMZ switch after the step (it starts on)
};

// gtest prints a failing parameter through this overload, so a failure shows the case's name
// instead of the raw bytes of a struct that holds a std::function.
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

class Decisions : public ::testing::TestWithParam<DecisionCase> {};

// Each case runs one decision step over fresh sample stores, then checks both the outcome it names
// and the DMZ switch it leaves behind.
TEST_P(Decisions, NameTheOutcomeOfTheirRule) {
  const DecisionCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  // Dmz starts on in every case, so a case that expects dmzAfter false shows that the step itself
  // cleared it.
  rig.Setup().Dmz = true;
  c.arrange(rig);
  // One list holds every outcome any of the three steps can name, so a single table serves all
  // three steps.
  const std::vector<std::string> outcomes = {"Next", "Skip", "Static",
                                             "Dynamic"};  // every one the three name
  // The outcome is compared as an optional, so a step that names no outcome fails here instead of
  // matching.
  EXPECT_EQ(rig.Run(c.type, outcomes).outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.Setup().Dmz, c.dmzAfter);
}

// Adds count channels of one routing kind and encapsulation; the DMZ cases differ only in how many
// they add.
void Channels(SampleStoresRig& rig, int count) {
  for (int i = 0; i < count; ++i) rig.AddChannel("Routing", "ENET_ENCAP");
}

// These are the step types that Run looks up; the table refers to them only through these
// constants.
const char* const kStatic = "algoritm_wan_is_static";
const char* const kLogin = "algoritm_wan_is_need_login_password";
const char* const kDmz = "algoritm_check_dmz";

// By these rows the login step goes on for types 1 to 3 and for type 0 with 802.1X; plain type 0
// and the unknown type 4, even with 802.1X, skip it.
INSTANTIATE_TEST_SUITE_P(
    Rules, Decisions,
    ::testing::Values(
        DecisionCase{"FixedAddress", kStatic,
                     [](SampleStoresRig& r) { r.Setup().WanIpSettings.Static = true; }, "Static"},
        DecisionCase{"AddressFromProvider", kStatic,
                     [](SampleStoresRig& r) { r.Setup().WanIpSettings.Static = false; }, "Dynamic"},
        DecisionCase{"PlainEthernet", kLogin, [](SampleStoresRig& r) { r.Setup().WanType = 0; },
                     "Skip"},
        DecisionCase{"PlainEthernetWith8021X", kLogin,
                     [](SampleStoresRig& r) {
                       r.Setup().WanType = 0;
                       r.Setup().Wan8021x = true;
                     },
                     "Next"},
        DecisionCase{"Pppoe", kLogin, [](SampleStoresRig& r) { r.Setup().WanType = 1; }, "Next"},
        DecisionCase{"Pptp", kLogin, [](SampleStoresRig& r) { r.Setup().WanType = 2; }, "Next"},
        DecisionCase{"L2tp", kLogin, [](SampleStoresRig& r) { r.Setup().WanType = 3; }, "Next"},
        DecisionCase{"UnknownTypeWith8021X", kLogin,
                     [](SampleStoresRig& r) {
                       r.Setup().WanType = 4;
                       r.Setup().Wan8021x = true;
                     },
                     "Skip"},
        DecisionCase{"DmzModelOneChannel", kDmz,
                     [](SampleStoresRig& r) {
                       // On a DMZ model, one channel shows the DMZ step and keeps Dmz on.
                       r.device.Device.DMZ = true;
                       Channels(r, 1);
                     },
                     "Next"},
        DecisionCase{"DmzModelTwoChannels", kDmz,
                     [](SampleStoresRig& r) {
                       // Two channels skip the step and turn Dmz off, unless a static route is
                       // needed, as the next row shows.
                       r.device.Device.DMZ = true;
                       Channels(r, 2);
                     },
                     "Skip", false},
        DecisionCase{"DmzModelTwoChannelsAndRoutes", kDmz,
                     [](SampleStoresRig& r) {
                       r.device.Device.DMZ = true;
                       Channels(r, 2);
                       r.Setup().StaticRouteNeeded = true;
                     },
                     "Next"},
        DecisionCase{"ModelWithoutDmz", kDmz,
                     [](SampleStoresRig& r) {
                       // A model without DMZ skips the step and clears the switch even when a
                       // static route is needed, so the route only matters on DMZ models.
                       r.device.Device.DMZ = false;
                       Channels(r, 1);
                       r.Setup().StaticRouteNeeded = true;
                     },
                     "Skip", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The way back to where the account was typed, with the gateway's transitions: the tariff's
// login page, the account page of a set-up by hand by its kind, else the provider page (also for a
// kind whose page the step has no way to).
TEST(WanAccountPage, LeadsBackToWhereTheAccountWasTyped) {
  // Each row gives the hand set-up flag, the WAN type, the 802.1X flag and the outcome expected
  // from the account-page step.
  const struct {
    const char* name;
    bool manual;
    uint8_t type;
    bool wan8021x;
    const char* outcome;
  } cases[] = {
      {"TariffPppoe", false, 1, false, "Login"},
      {"TariffPptp", false, 2, false, "Login"},
      {"TariffPlainEthernet", false, 0, false, "Provider"},
      {"TariffWith8021X", false, 0, true, "Login"},
      {"ManualPppoe", true, 1, false, "ManualPppoe"},
      {"ManualPptp", true, 2, false, "ManualPptp"},
      {"ManualL2tpWithoutItsWay", true, 3, false, "Provider"},
      {"ManualWithoutAccount", true, 0, false, "Provider"},
  };
  // The table is walked in a loop rather than as a parameterised suite; streaming c.name into each
  // failure message identifies the row.
  for (const auto& c : cases) {
    // Each row builds a fresh rig, so setup fields written by one row never carry over into the
    // next.
    SampleStoresRig rig("R-5301VL-Q1");
    rig.Setup().ManualMode = c.manual;
    rig.Setup().WanType = c.type;
    rig.Setup().Wan8021x = c.wan8021x;
    // A hand set-up of L2TP (type 3) expects Provider, because the outcome list offered here has
    // no page of its own for that kind.
    EXPECT_EQ(
        rig.Run("sa_wan_account_page", {"Login", "ManualPppoe", "ManualPptp", "Provider"}).outcome,
        std::optional<std::string>(c.outcome))
        << c.name;
  }
}

// --- the pages

// Whether the visible controls of the page's panel keep apart and inside it.
std::vector<std::string> LayoutProblems(StepRig& rig, TStepPage& page, std::size_t shown) {
  // Every control's place is measured inside this inner panel of the page, not inside the host
  // window.
  QWidget* inner = page.Inner();
  std::vector<QWidget*> controls;
  // The note panels are passed along so the collected controls include the note; the address
  // page's count of eleven relies on that.
  pagelayout::CollectControls(inner, inner, rig.Pages().Notes(), controls);
  std::vector<std::string> problems;
  // A wrong count is reported as one problem, not as an abort, so the geometry checks below still
  // run.
  if (controls.size() != shown)
    problems.push_back(std::to_string(controls.size()) + " controls shown, not " +
                       std::to_string(shown));
  std::vector<QRect> places;
  // Each control's rectangle is mapped into the inner panel's coordinates, so nested controls are
  // compared in one space.
  for (QWidget* c : controls) places.emplace_back(c->mapTo(inner, QPoint(0, 0)), c->size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // contains is false if any edge of a control is outside the panel, so even a control that only
    // partly leaves it is reported.
    if (!inner->rect().contains(places[i]))
      problems.push_back(pagelayout::Describe(controls[i]) + " leaves the panel");
    // Each pair is checked once, with j above i: n controls give n(n-1)/2 checks, for example 55
    // for the address page's eleven.
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (places[i].intersects(places[j]))
        problems.push_back(pagelayout::Describe(controls[i]) + " overlaps " +
                           pagelayout::Describe(controls[j]));
  }
  // An empty list means the layout passed; the tests compare against an empty vector so that any
  // problem is printed.
  return problems;
}

// The host window is shown and made active so that setFocus really moves focus, and a field that
// is left gets its focus-out.
struct PageRig : SampleStoresRig {
  PageRig() : SampleStoresRig("R-5300") {
    QWidget& window = Pages().HostWindow();
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  TStepWAN_IP& AddressPage() {
    // Running wan_ip with NEXT as its only outcome builds the address page; a failed cast throws,
    // so the test errors instead of using a null page.
    auto* page = dynamic_cast<TStepWAN_IP*>(Run("wan_ip", {"NEXT"}).step);
    if (!page) throw std::runtime_error("the address page was not built");
    return *page;
  }
  QString Typed(CEditIPAddr* edit) {
    QString text;
    // GetText fills an out parameter, and this wrapper turns it into a return value.
    edit->GetText(text);
    return text;
  }
  QString Note() {
    const NotePanels& notes = Pages().Notes();
    // When there is no note panel, or it is hidden, the result is an empty string, so the tests
    // compare against "" to mean no note.
    return notes.NotePanel && !notes.NotePanel->isHidden() ? notes.NoteLabel->text() : QString();
  }
};

TEST(WanAddressPage, LeavingTheAddressWithAnEmptyMaskFillsInTheMaskOfItsClass) {
  PageRig rig;
  TStepWAN_IP& page = rig.AddressPage();
  page.edIP->SetText("10.0.0.5");
  // Focus goes to the address's last field and then to the gateway, so the address edit loses
  // focus exactly once.
  page.edIP->Field(3)->setFocus();
  page.edGATE->Field(0)->setFocus();
  EXPECT_EQ(rig.Typed(page.edMASK), "255.0.0.0");

  // A mask already typed stays.
  page.edMASK->SetText("255.255.255.0");
  page.edIP->SetText("172.16.0.9");
  page.edIP->Field(0)->setFocus();
  page.edGATE->Field(0)->setFocus();
  EXPECT_EQ(rig.Typed(page.edMASK), "255.255.255.0");
}

TEST(WanAddressPage, ApplyStoresTheFieldsAndCopiesThemIntoTheRoutersAddressSettings) {
  PageRig rig;
  // With DnsAuto off, the page builds DNS edits; Dns3 is set so the check below shows that Apply
  // leaves it empty.
  rig.Setup().WanIpSettings.DnsAuto = false;
  rig.Setup().WanIpSettings.Dns3 = "192.0.2.53";
  TStepWAN_IP& page = rig.AddressPage();
  ASSERT_NE(page.edDNS1, nullptr);
  page.edIP->SetText("198.51.100.7");
  page.edMASK->SetText("255.255.255.0");
  page.edGATE->SetText("198.51.100.1");
  page.edDNS1->SetText("198.51.100.2");
  page.edDNS2->SetText("198.51.100.3");
  bool proceed = true;
  // A null sender is passed, and proceed stays true for these complete, valid values.
  page.Apply(nullptr, proceed);
  EXPECT_TRUE(proceed);
  const TSetup& s = rig.Setup();
  EXPECT_EQ(
      (std::vector<std::string>{s.FixedWanIp, s.FixedWanMask, s.FixedWanGate, s.Dns1, s.Dns2}),
      (std::vector<std::string>{"198.51.100.7", "255.255.255.0", "198.51.100.1", "198.51.100.2",
                                "198.51.100.3"}));
  const TWLAN_IP& wan = s.WanIpSettings;
  EXPECT_TRUE(wan.Static);
  // Apply sets Static and copies the same five values into WanIpSettings, and Dns3 comes out
  // empty.
  EXPECT_EQ((std::vector<std::string>{wan.Ip, wan.Mask, wan.Gate, wan.Dns1, wan.Dns2, wan.Dns3}),
            (std::vector<std::string>{"198.51.100.7", "255.255.255.0", "198.51.100.1",
                                      "198.51.100.2", "198.51.100.3", ""}));
  // After a successful Apply, the address field, the second DNS field and their captions are
  // hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{page.edIP, page.laIP, page.edDNS2, page.laDNS2})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST(WanAddressPage, WithAutomaticDnsItShowsThreeRowsAndKeepsTheDnsFields) {
  PageRig rig;
  rig.Setup().WanIpSettings.DnsAuto = true;
  rig.Setup().Dns1 = "203.0.113.1";
  rig.Setup().Dns2 = "203.0.113.2";
  TStepWAN_IP& page = rig.AddressPage();
  // With automatic DNS, neither the first DNS edit nor its caption exists, so the page has three
  // rows.
  EXPECT_EQ(page.edDNS1, nullptr);
  EXPECT_EQ(rig.Pages().HostWindow().findChild<QWidget*>("laDNS1"), nullptr);
  // Only the address is typed; the stored DNS values must survive Apply while the mask is stored
  // as the empty text it holds.
  page.edIP->SetText("10.1.1.2");
  bool proceed = true;
  page.Apply(nullptr, proceed);
  EXPECT_EQ(rig.Setup().Dns1, "203.0.113.1");
  EXPECT_EQ(rig.Setup().Dns2, "203.0.113.2");
  EXPECT_EQ(rig.Setup().WanIpSettings.Dns1, "203.0.113.1");
  EXPECT_EQ(rig.Setup().FixedWanIp, "10.1.1.2");
  EXPECT_EQ(rig.Setup().FixedWanMask, "") << "stored as typed: a later check judges it";
}

// The page and the routers' WAN set-ups judge the fixed address by one rule: going forward, the
// page stays, with its note, for exactly the addresses the set-up would refuse to write (a field
// left empty: the set-up would end in DeviceNotResponse with nothing written), and lets the rest
// through to be stored.
TEST(WanAddressPage, NextStaysForWhatTheSetupWouldRefuseByItsRule) {
  const AddedText* const kIncomplete = &addedtexts::kWanAddressIncomplete;
  const AddedText* const kMask = &addedtexts::kWanMaskWrong;
  const AddedText* const kAddress = &addedtexts::kWanAddressNotHost;
  const AddedText* const kGate = &addedtexts::kWanGateOutside;
  // taken is whether Apply lets NEXT through; note is the note expected after a refusal, and
  // nullptr means none.
  const struct {
    const char* ip;
    const char* mask;
    const char* gate;
    bool taken;
    const AddedText* note = nullptr;
  } cases[] = {
      {"198.51.100.7", "255.255.255.0", "198.51.100.1", true},
      {"10.0.0.5", "255.0.0.0", "10.0.0.1", true},
      {"203.0.113.10", "255.255.255.248", "203.0.113.9", true},
      {"198.51.100.7", "255.255.255.0", "", false, kIncomplete},
      {"198.51.100.7", "", "198.51.100.1", false, kIncomplete},
      {"", "255.255.255.0", "198.51.100.1", false, kIncomplete},
      {"", "", "", false, kIncomplete},
      // The mask of a network with hosts, contiguous.
      {"1.0.0.1", "0.0.0.0", "1.0.0.0", false, kMask},
      {"127.0.0.1", "255.0.255.0", "127.0.0.2", false, kMask},
      {"198.51.100.7", "255.255.255.255", "198.51.100.7", false, kMask},
      // The address a host of its network.
      {"127.0.0.1", "255.0.0.0", "127.0.0.2", false, kAddress},
      {"198.51.100.0", "255.255.255.0", "198.51.100.1", false, kAddress},
      {"198.51.100.255", "255.255.255.0", "198.51.100.1", false, kAddress},
      // The gateway another host of that network.
      {"10.1.1.5", "255.255.255.0", "10.2.2.1", false, kGate},
      {"198.51.100.7", "255.255.255.0", "198.51.100.255", false, kGate},
      {"198.51.100.7", "255.255.255.0", "198.51.100.7", false, kGate},
  };
  for (const auto& c : cases) {
    // The trace shows the three values in every failure this row reports.
    SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gate);
    PageRig rig;
    TStepWAN_IP& page = rig.AddressPage();
    page.edIP->SetText(c.ip);
    page.edMASK->SetText(c.mask);
    page.edGATE->SetText(c.gate);
    // The values are read back from the edits, so the rule and the plan judge exactly what the
    // page holds, not the literals typed.
    const std::string ip = rig.Typed(page.edIP).toStdString();
    const std::string mask = rig.Typed(page.edMASK).toStdString();
    const std::string gate = rig.Typed(page.edGATE).toStdString();
    // A sender named NEXT marks a step forward, which is the direction in which these rows are
    // judged.
    QPushButton next;
    next.setObjectName("NEXT");
    bool proceed = true;
    page.Apply(&next, proceed);
    EXPECT_EQ(proceed, c.taken);
    EXPECT_EQ(rig.Note(), c.note ? BuiltInText(*c.note) : QString());
    if (c.note) {
      EXPECT_FALSE(pagelayout::CutsItsText(rig.Pages().Notes().NoteLabel)) << "the note fits";
    }
    // The address field is hidden exactly when the values are taken, so a refused address stays on
    // the page to be fixed.
    EXPECT_EQ(page.edIP->isHidden(), c.taken) << "a refused address stays on the page";
    // The gateway is stored only when the values are taken; after a refusal it stays empty.
    EXPECT_EQ(rig.Setup().FixedWanGate, c.taken ? gate : std::string());

    // The set-up's rule, and the Ethernet routers' plan over the same values.
    EXPECT_EQ(!wan::StaticWanRefused(ip, mask, gate), c.taken);
    // A minimal state with type 0 and a fixed address is enough for MakeWanPlan to judge the same
    // three values.
    TSetup state;
    state.WanType = 0;
    state.WanIpSettings.Static = true;
    state.FixedWanIp = ip;
    state.FixedWanMask = mask;
    state.FixedWanGate = gate;
    bool refused = false;
    // The plan is discarded; only whether it throws CommandValueError matters, and a throw means
    // refused.
    try {
      (void)wan::MakeWanPlan(state, false, wan::WanTexts{});
    } catch (const CommandValueError&) {
      refused = true;
    }
    EXPECT_EQ(refused, !c.taken);
  }
}

// Back from a failed address check, the note says what the set-ups' rule finds wrong with the
// values shown, never a note on the gateway for another fault.
struct NoteCase {
  const char* name;
  bool checkFailed;
  const char* mask;
  const char* gate;
  const AddedText* note;  // nullptr: hidden
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class WanAddressNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(WanAddressNote, SaysWhatTheFailedCheckFound) {
  const NoteCase& c = GetParam();
  PageRig rig;
  // The case's checkFailed goes into WanIpValid; true makes the page open with a note about the
  // stored values.
  rig.Setup().WanIpValid = c.checkFailed;
  rig.Setup().FixedWanIp = "10.0.0.5";
  rig.Setup().FixedWanMask = c.mask;
  rig.Setup().FixedWanGate = c.gate;
  rig.AddressPage();
  EXPECT_EQ(rig.Note(), c.note ? BuiltInText(*c.note) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WanAddressNote,
    ::testing::Values(
        NoteCase{"FirstVisit", false, "255.0.255.0", "10.0.0.1", nullptr},
        NoteCase{"CheckFailedMaskWithHoles", true, "255.0.255.0", "10.0.0.1",
                 &addedtexts::kWanMaskWrong},
        NoteCase{"CheckFailedGatewayOutside", true, "255.255.255.0", "10.0.1.1",
                 &addedtexts::kWanGateOutside},
        NoteCase{"CheckFailedNoMask", true, "", "10.0.0.1", &addedtexts::kWanAddressIncomplete},
        NoteCase{"CheckFailedValuesTaken", true, "255.255.255.0", "10.0.0.1", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WanAddressPage, TypingHidesTheNoteAndAFieldErrorShowsIt) {
  PageRig rig;
  rig.Setup().WanIpValid = true;
  TStepWAN_IP& page = rig.AddressPage();
  // WanIpValid true opens the page with a note, which is the state the typing below must clear.
  ASSERT_NE(rig.Note(), "");
  page.edGATE->Field(0)->setFocus();
  // One key typed in the gateway hides the note.
  QTest::keyClick(page.edGATE->Field(0), Qt::Key_1);
  EXPECT_EQ(rig.Note(), "");
  page.edIP->Field(0)->setFocus();
  // A first number of 240 is above 223, so the field refuses it and a note shows again.
  QTest::keyClicks(page.edIP->Field(0), "240");
  EXPECT_NE(rig.Note(), "") << "a first number above 223 is refused with a message";
}

TEST(DmzPage, ShowsTheStoredChoiceAndStoresTheNewOne) {
  // Both stored values are tried; clicking the other button and applying must store the opposite
  // value.
  for (const bool on : {false, true}) {
    PageRig rig;
    rig.Setup().Dmz = on;
    auto* page = dynamic_cast<TStepDMZ*>(rig.Run("dmz", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rbDMZ_ON->isChecked(), on);
    EXPECT_EQ(page->rbDMZ_OFF->isChecked(), !on);
    // Smaller y means higher on the page, so the off choice is placed above the on choice.
    EXPECT_LT(page->rbDMZ_OFF->y(), page->rbDMZ_ON->y()) << "off above on";
    (on ? page->rbDMZ_OFF : page->rbDMZ_ON)->click();
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(rig.Setup().Dmz, !on);
  }
}

// Each page gets its own scope, so its rig and host window are destroyed before the next page is
// built.
TEST(WanPages, KeepTheirControlsApartAndInsideThePanel) {
  {
    PageRig rig;
    rig.Setup().WanIpSettings.DnsAuto = false;
    // WanIpValid true makes the note appear, which is why the address page counts eleven controls.
    rig.Setup().WanIpValid = true;  // the note shows too
    TStepWAN_IP& page = rig.AddressPage();
    // Five captions, five edits and the note.
    EXPECT_EQ(LayoutProblems(rig, page, 11), std::vector<std::string>{});
  }
  {
    PageRig rig;
    auto* page = dynamic_cast<TStepDMZ*>(rig.Run("dmz", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LayoutProblems(rig, *page, 2), std::vector<std::string>{});
  }
}

// --- the state history of the Internet check and the portal's host

const internetcheck::StateMarkers kMarkers = {
    "WAN down", "WAN up", "WAN no carrier", "WAN auth failed", "WAN no address", "WAN connecting"};

// For example, "WAN no address (WAN down before)" holds markers 4 and 0 and yields 0, so the
// lowest matching marker index wins, not the earliest position in the reply.
TEST(StateHistory, EachReplyAddsTheFirstMarkerItHoldsOrZero) {
  std::vector<int> history;
  for (const char* reply : {"state: WAN up", "WAN connecting", "send_error", "",
                            "WAN no address (WAN down before)", "WAN auth failed"})
    internetcheck::ClassifyStateReply(reply, kMarkers, history);
  EXPECT_EQ(history, (std::vector<int>{1, 5, 0, 0, 0, 3}));
  internetcheck::StateMarkers noUp = kMarkers;
  // An empty marker would be found in any text, so the reader has to skip it; without that, this
  // line would add 1.
  noUp[1].clear();
  internetcheck::ClassifyStateReply("WAN up", noUp, history);
  EXPECT_EQ(history.back(), 0) << "an empty marker never matches";
}

// The one reader of a WAN state line, over the markers and replies of each family's model: the
// Ethernet routers' CH_INTERNET_ANSWER/STATUS_n, the gateway's CH_INTERNET/STATUS_n and the
// R-720W's "Status: n" (data/models and their devsim replies).
struct StateLineCase {
  const char* name;
  internetcheck::StateMarkers markers;
  const char* reply;
  int state;
};
// The same text "connecting" is state 2 for the routers and state 5 for the gateway, so a state
// number is only meaningful together with its family's markers.
const internetcheck::StateMarkers kRouterMarkers = {"WAN state: idle",
                                                    "WAN state: connected",
                                                    "WAN state: connecting",
                                                    "WAN state: authentication failed",
                                                    "WAN state: server not responding",
                                                    "WAN state: waiting for an address"};
const internetcheck::StateMarkers kGatewayMarkers = {
    "WAN state: idle",          "WAN state: connected", "WAN state: no server",
    "WAN state: login refused", "WAN state: no answer", "WAN state: connecting"};
const internetcheck::StateMarkers k720Markers = {"Status: 0", "Status: 1", "Status: 2",
                                                 "Status: 3", "Status: 4", "Status: 5"};
class WanStateReader : public ::testing::TestWithParam<StateLineCase> {};
TEST_P(WanStateReader, NamesTheFirstStateWhoseMarkerTheReplyHoldsOrZero) {
  const StateLineCase& c = GetParam();
  // StateOf and ClassifyStateReply must return the same number, and ClassifyStateReply also
  // appends it to the history.
  EXPECT_EQ(internetcheck::StateOf(c.reply, c.markers), c.state);
  std::vector<int> history;
  EXPECT_EQ(internetcheck::ClassifyStateReply(c.reply, c.markers, history), c.state)
      << "the history reads the line by the same reader";
}
// Replies carry the echoed command and a prompt. The echo "wan state" holds no full marker, so the
// router reply still reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Families, WanStateReader,
    ::testing::Values(
        StateLineCase{"RouterConnected", kRouterMarkers, "wan state\r\nWAN state: connected\r\n> ",
                      1},
        StateLineCase{"RouterWaitingForAnAddress", kRouterMarkers,
                      "WAN state: waiting for an address\r\n> ", 5},
        StateLineCase{"RouterConnectingIsTwoThere", kRouterMarkers, "WAN state: connecting", 2},
        StateLineCase{"RouterRefused", kRouterMarkers, "WAN state: authentication failed", 3},
        StateLineCase{"GatewayConnected", kGatewayMarkers, "WAN state: connected\r\n# ", 1},
        StateLineCase{"GatewayConnectingIsFiveThere", kGatewayMarkers, "WAN state: connecting", 5},
        StateLineCase{"GatewayLoginRefused", kGatewayMarkers, "WAN state: login refused", 3},
        StateLineCase{"R720FirstPoll", k720Markers, "Status: 2\r\n", 2},
        StateLineCase{"R720Connected", k720Markers, "Status: 1\r\n", 1},
        StateLineCase{"AnErrorWord", kRouterMarkers, "Invalid command\r\n> ", 0},
        StateLineCase{"Silence", kGatewayMarkers, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// history is the sequence of states read so far, and settled is the state SettledState must return
// for it.
struct VerdictCase {
  std::vector<int> history;
  int settled;
};

// The history is printed as its digits run together, for example 03344.
void PrintTo(const VerdictCase& c, std::ostream* out) {
  for (int entry : c.history) *out << entry;
}

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

// For {0,3,3,4,4}, the last entry is 4, and in the last five 3 and 4 appear twice each, so the tie
// gives 3. For {3,4,2,4,3,0}, the last five are 4,2,4,3,0, so the answer is 4.
TEST_P(Verdict, LastEntryOneOrFiveElseTheMostFrequentOfTheLastFiveTheLowerOnATie) {
  EXPECT_EQ(internetcheck::SettledState(GetParam().history), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(Histories, Verdict,
                         ::testing::Values(VerdictCase{{0, 3, 3, 4, 4}, 3},
                                           VerdictCase{{3, 4, 2, 4, 3, 0}, 4},  // not 3 of all six
                                           VerdictCase{{3, 3, 3, 1}, 1},
                                           VerdictCase{{4, 4, 4, 5}, 5}, VerdictCase{{2, 2, 4}, 2},
                                           VerdictCase{{0}, 0}, VerdictCase{{}, 0}),
                         [](const auto& info) {
                           // Names are History plus the digits, for example History03344; the
                           // empty history gets plain History, and these names are all distinct.
                           std::string name = "History";
                           for (int entry : info.param.history) name += std::to_string(entry);
                           return name;
                         });

struct HostCase {
  const char* url;
  const char* host;
};

// The URL is printed in quotes so that leading and trailing spaces show in a failure.
void PrintTo(const HostCase& c, std::ostream* out) { *out << '"' << c.url << '"'; }

class PortalHost : public ::testing::TestWithParam<HostCase> {};

// Spaces are trimmed and the host lowercased; the scheme, port and path are dropped; a bare host
// passes; a bracketed address or a missing host gives an empty string.
TEST_P(PortalHost, IsTheHostOfTheAddress) {
  EXPECT_EQ(internetcheck::UrlHost(GetParam().url), GetParam().host) << GetParam().url;
}

// Cases are named by index, since URLs hold characters that gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Urls, PortalHost,
                         ::testing::Values(HostCase{"http://portal.example/login?x=1",
                                                    "portal.example"},
                                           HostCase{"https://10.0.0.1:8080/", "10.0.0.1"},
                                           HostCase{"portal.example", "portal.example"},
                                           HostCase{"  http://Portal.Example/  ", "portal.example"},
                                           HostCase{"http://[2001:db8::1]/", ""},
                                           HostCase{"http:///path", ""}, HostCase{"", ""}),
                         [](const auto& info) { return "Url" + std::to_string(info.index); });

}  // namespace
