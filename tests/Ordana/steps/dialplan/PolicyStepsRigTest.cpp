// The outgoing-call policy steps through the factory against the sample VoIP gateway of data/
// (its generated console keeps a table of the 28 policy slots) over the real Kestrum.so: the
// lines of the step's own session in order, its outcome and what the gateway holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_IsNeedDialRules.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"
#include "tools/xmlcodec/XmlCodecTree.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5301VL-Q1";
constexpr const char* kWriter = "vog_sip_sa_setup_dial_rules";
constexpr const char* kCheck = "vog_sip_sa_is_need_dial_rules";
const std::vector<std::string> kWriterOutcomes = {"Next", "DeviceNotPresent"};
const std::vector<std::string> kCheckOutcomes = {"Yes", "No"};

// One country whose plan has three rules for the city (one more needs further codes the city
// lacks), and a second plan whose rule cannot be expanded.
const char* const kDialCodes = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Countries>
  <Country Name="Страна" CountryCode="7">
    <Areas>
      <Area Name="Область">
        <Cities><City Name="Город" CityCode="496"><Codes/></City></Cities>
      </Area>
    </Areas>
    <Plans>
      <Plan Country="Страна">
        <Rule Rule="0[1-4]" Pr_route="PSTN" Pr_subst="" Sec_route="DROP" Sec_subst="" Rtype="CONST" AreaName="" NotAreaName=""/>
        <Rule Rule="[2-9]%xnum(10-{KG1}-1)%" Pr_route="PSTN" Pr_subst="" Sec_route="SIP" Sec_subst="{P8}{KG1}" Rtype="LOCAL" AreaName="" NotAreaName=""/>
        <Rule Rule="8{KG2}x" Pr_route="PSTN" Pr_subst="" Sec_route="SIP" Sec_subst="" Rtype="LOCAL" AreaName="" NotAreaName=""/>
        <Rule Rule="8xxxxxxxxxx" Pr_route="PSTN" Pr_subst="w" Sec_route="SIP" Sec_subst="{KS}" Rtype="LONG" AreaName="" NotAreaName=""/>
      </Plan>
      <Plan Country="Страна_Сломанный">
        <Rule Rule="8%xnum(x-{KG1})%" Pr_route="SIP" Pr_subst="" Sec_route="DROP" Sec_subst="" Rtype="LONG" AreaName="" NotAreaName=""/>
      </Plan>
    </Plans>
  </Country>
</Countries>
)xml";

// The sample gateway with the family's stores, the dial codes above in its program folder and a
// plan for the city of "Страна" on a tone line.
struct GatewayRig : OwnModelRig {
  explicit GatewayRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile), {.kestrum = true}) {
    rig.Services().familyStores.Keep(SipAdapterStores::kFamily,
                                     CreateSipAdapterStores(rig.Services()));
    rig.Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(rig.Services()));
    UseDialCodes(kDialCodes);
    Plan().Country = {"Страна", 7};
    Plan().Area = {"Область"};
    Plan().City = {"Город", "496", {}};
    Plan().DialType = 2;
    State().DialRulesSet = false;
  }
  TVOGSIP& Plan() { return *State().VoipSip; }
  // The dial-code file of the program folder, from its readable form.
  void UseDialCodes(const std::string& readable) {
    const std::string folder = rig.ProgramDir().toStdString();
    std::ofstream(folder + "DialCodes-readable.xml") << readable;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, folder + "DialCodes-readable.xml",
                          folder + "DialCodes.xml");
  }

  std::vector<std::string> SessionLines(unsigned session) const {
    return GatewaySessionLines(*this, session);
  }
  bool Logged(const std::string& part) const { return GatewayLogged(*this, part); }
};

// The eight lines of a slot the write empties.
std::vector<std::string> Emptied(int slot) {
  const std::string i = std::to_string(slot);
  const std::string p = "voice config outcallpolicy ";
  return {p + "index " + i,
          p + "active " + i + " 0",
          p + "candidatenum " + i + " \"\"",
          p + "primaryroute " + i + " 0",
          p + "primarysubsti " + i + " \"\"",
          p + "secondroute " + i + " 0",
          p + "secondsubsti " + i + " \"\"",
          p + "save " + i};
}

// The write of the plan above: the tone line, the three rules in slots 18 to 20 (the local rule
// keeps the Internet as reserve, the long-distance rule goes over the Internet without one), the
// other slots emptied, and the model's exit command.
std::vector<std::string> ExpectedWrite() {
  std::vector<std::string> lines = {
      "voice config pstn index 1",
      "voice config pstn dialtype 1 tone",
      "voice config pstn save 1",
      "voice config outcallpolicy free",
      "voice config outcallpolicy index 18",
      "voice config outcallpolicy active 18 1",
      "voice config outcallpolicy candidatenum 18 0[1-4]",
      "voice config outcallpolicy primaryroute 18 1",
      "voice config outcallpolicy primarysubsti 18 \"\"",
      "voice config outcallpolicy secondroute 18 0",
      "voice config outcallpolicy secondsubsti 18 \"\"",
      "voice config outcallpolicy save 18",
      "voice config outcallpolicy index 19",
      "voice config outcallpolicy active 19 1",
      "voice config outcallpolicy candidatenum 19 [2-9]xxxxxx",
      "voice config outcallpolicy primaryroute 19 1",
      "voice config outcallpolicy primarysubsti 19 \"\"",
      "voice config outcallpolicy secondroute 19 2",
      "voice config outcallpolicy secondsubsti 19 7496",
      "voice config outcallpolicy save 19",
      "voice config outcallpolicy index 20",
      "voice config outcallpolicy active 20 1",
      "voice config outcallpolicy candidatenum 20 8xxxxxxxxxx",
      "voice config outcallpolicy primaryroute 20 2",
      "voice config outcallpolicy primarysubsti 20 7",
      "voice config outcallpolicy secondroute 20 0",
      "voice config outcallpolicy secondsubsti 20 \"\"",
      "voice config outcallpolicy save 20",
  };
  for (int slot = 1; slot <= 17; ++slot)
    for (const std::string& line : Emptied(slot)) lines.push_back(line);
  for (int slot = 21; slot <= 28; ++slot)
    for (const std::string& line : Emptied(slot)) lines.push_back(line);
  lines.push_back("sys quit");
  return lines;
}

// ---- The writer (193) ----

TEST(PolicyWriter, WritesTheLineTypeAndEveryPolicySlotInOrder) {
  GatewayRig gateway;
  const auto start = std::chrono::steady_clock::now();
  const StepRun run = gateway.Run(kWriter, kWriterOutcomes);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(gateway.State().DialRulesSet);
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1), ExpectedWrite());
  EXPECT_EQ(ExpectedWrite().size(), 3u + 1u + 8u * 28u + 1u);
  EXPECT_TRUE(gateway.Logged("Connected"));
  EXPECT_TRUE(gateway.Logged("Disconnected"));

  // The gateway holds what was written.
  devsim::ConsoleServer& device = *gateway.console;
  EXPECT_EQ(device.Variable("pstn-dialing"), "1");
  EXPECT_EQ(device.Variable("slot19-number"), "[2-9]xxxxxx");
  EXPECT_EQ(device.Variable("slot19-subst2"), "7496");
  EXPECT_EQ(device.Variable("slot20-active"), "1");
  EXPECT_EQ(device.Variable("slot17-active"), "0");
  EXPECT_EQ(device.Variable("slot21-active"), "0");

  // The write's wall time, for the record only: the whole step (connect and leave included) and
  // the lines alone, from the first to the last as the gateway received them.
  const std::vector<devsim::JournalEntry> entries = device.Journal().Entries();
  std::chrono::milliseconds first{-1}, last{0}, quit{0};
  for (const devsim::JournalEntry& entry : entries) {
    if (first.count() < 0 && entry.bytes.find("voice config pstn index 1") != std::string::npos)
      first = entry.at;
    if (entry.bytes.find("outcallpolicy save 28") != std::string::npos) last = entry.at;
    if (entry.bytes.find("sys quit") != std::string::npos) quit = entry.at;
  }
  std::cout << "The write of " << ExpectedWrite().size() - 1 << " lines: step "
            << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
            << " ms; login " << (first - entries.front().at).count() << " ms, lines "
            << (last - first).count() << " ms, to the exit command " << (quit - last).count()
            << " ms against the simulated gateway\n";
}

struct RefusedCase {
  const char* name;
  void (*change)(GatewayRig&);
  const char* logged;  // a part of the log line that names the rule and why
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class PolicyWriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

// The plan is read and expanded before the gateway is reached: a plan that cannot go to it
// leaves the gateway untouched, with its old policies, and the step on its failure path.
TEST_P(PolicyWriterRefuses, APlanThatCannotBeWrittenSendsNothing) {
  const RefusedCase& c = GetParam();
  GatewayRig gateway;
  c.change(gateway);
  const StepRun run = gateway.Run(kWriter, kWriterOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
  EXPECT_FALSE(gateway.State().DialRulesSet);
  EXPECT_TRUE(gateway.Logged(c.logged)) << c.logged;
  EXPECT_TRUE(gateway.Logged("nothing was sent to the gateway"));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PolicyWriterRefuses,
    ::testing::Values(RefusedCase{"ARuleThatCannotBeExpanded",
                                  [](GatewayRig& g) { g.Plan().PlanVariant = "_Сломанный"; },
                                  "rule \"8%xnum(x-{KG1})%\""},
                      RefusedCase{"ATypedCodeWithALineBreak",
                                  [](GatewayRig& g) {
                                    g.Plan().ManualCodes = true;
                                    g.Plan().CityCode = "49\r6";
                                  },
                                  "control character"},
                      RefusedCase{"AProviderCodeWithALineBreak",
                                  [](GatewayRig& g) {
                                    RegWriteSipProviderCodes("7\nsys reboot", "",
                                                             *g.rig.Services().registry);
                                  },
                                  "control character"},
                      RefusedCase{"NoDialCodesFile",
                                  [](GatewayRig& g) {
                                    std::filesystem::remove(g.rig.ProgramDir().toStdString() +
                                                            "DialCodes.xml");
                                  },
                                  "DialCodes.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolicyWriter, AGatewayThatCannotBeReachedIsNotPresent) {
  GatewayRig gateway;
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run(kWriter, kWriterOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));
  EXPECT_FALSE(gateway.State().DialRulesSet);
}

// A gateway that hangs up half-way does not make the write wait out a time-out for every line
// left, and the policies are not reported as set.
TEST(PolicyWriter, AGatewayThatStopsAnsweringEndsTheWriteAsNotPresent) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.dropOnLine = 30;
  GatewayRig gateway(std::move(profile));
  gateway.State().DialRulesSet = true;
  const StepRun run = gateway.Run(kWriter, kWriterOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_FALSE(gateway.State().DialRulesSet);
  EXPECT_TRUE(gateway.Logged("stopped answering"));
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
}

// A plan of 21 rules for the 20 slots: the first twenty fill them, the last is logged as not
// written, and no slot below 1 is ever named.
TEST(PolicyWriter, ARuleBeyondTheTwentySlotsIsLeftOutAndLogged) {
  std::string rules;
  for (int k = 10; k <= 30; ++k)
    rules += "<Rule Rule=\"" + std::to_string(k) +
             "\" Pr_route=\"PSTN\" Pr_subst=\"\" Sec_route=\"DROP\" Sec_subst=\"\" "
             "Rtype=\"CONST\" AreaName=\"\" NotAreaName=\"\"/>";
  GatewayRig gateway;
  gateway.UseDialCodes(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Countries><Country Name=\"Страна\" "
      "CountryCode=\"7\"><Areas/><Plans><Plan Country=\"Страна\">" +
      rules + "</Plan></Plans></Country></Countries>");
  EXPECT_EQ(gateway.Run(kWriter, kWriterOutcomes).outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  const std::vector<std::string> lines = gateway.SessionLines(1);
  EXPECT_EQ(lines.size(), 3u + 1u + 8u * 28u + 1u);
  EXPECT_EQ(lines[4], "voice config outcallpolicy index 1");
  EXPECT_EQ(lines[6], "voice config outcallpolicy candidatenum 1 10");
  EXPECT_EQ(lines[4 + 8 * 19 + 2], "voice config outcallpolicy candidatenum 20 29");
  for (const std::string& line : lines) EXPECT_EQ(line.find(" 30"), std::string::npos) << line;
  EXPECT_TRUE(gateway.Logged("Rule \"30\" is not written"));
  EXPECT_EQ(gateway.console->Variable("slot20-number"), "29");
}

// The connection's values meet the console at the login: a password with a line break never
// does, for either step.
TEST(PolicySteps, APasswordWithALineBreakOpensNoSession) {
  for (const auto& [type, outcome] :
       {std::pair{kWriter, "DeviceNotPresent"}, std::pair{kCheck, "Yes"}}) {
    GatewayRig gateway;
    gateway.device.Password = "6381\rsys reboot";
    const StepRun run =
        gateway.Run(type, std::string(type) == kWriter ? kWriterOutcomes : kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(outcome)) << type;
    EXPECT_EQ(gateway.console->SessionCount(), 0u) << type;
    EXPECT_TRUE(gateway.Logged("password holds a control character")) << type;
    EXPECT_FALSE(gateway.State().DialRulesSet) << type;
  }
}

// ---- The check (192) ----

// The writer packs its rules at the top of the twenty slots while the check asks slot 1: after a
// write of three rules slot 1 is empty, so the check still asks for a write.
TEST(PolicyCheck, AfterAThreeRuleWriteTheEmptyFirstSlotStillAsksForAWrite) {
  GatewayRig gateway;
  ASSERT_EQ(gateway.Run(kWriter, kWriterOutcomes).outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  const StepRun run = gateway.Run(kCheck, kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Yes"));
  ASSERT_EQ(gateway.console->SessionCount(), 2u);
  gateway.console->Journal().WaitFor("disp 1\r", std::chrono::seconds(5));
  EXPECT_EQ(gateway.SessionLines(2),
            (std::vector<std::string>{"voice config out disp 1", "sys quit"}));
}

TEST(PolicyCheck, AnActiveFirstSlotNeedsNoWrite) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.variables.push_back({"slot1-active", "1"});
  profile.variables.push_back({"slot1-number", "0[1-4]"});
  GatewayRig gateway(std::move(profile));
  EXPECT_EQ(gateway.Run(kCheck, kCheckOutcomes).outcome, std::optional<std::string>("No"));
}

TEST(PolicyCheck, AGatewayThatCannotBeReachedAsksForAWrite) {
  GatewayRig gateway;
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run(kCheck, kCheckOutcomes).outcome, std::optional<std::string>("Yes"));
}

TEST(PolicyCheck, OnlyAnActiveFlagCountsAsWritten) {
  for (const auto& [reply, active] : std::vector<std::pair<std::string, bool>>{
           {"Outgoing call policy 1\r\nflags: active\r\nCandidateNumber: 0[1-4]", true},
           {"x flags: active", true},
           {"Outgoing call policy 1\r\nflags: free", false},
           {"Invalid command", false},
           {"", false}})
    EXPECT_EQ(TVOG_SIP_SA_IsNeedDialRules::ShowsActivePolicy(reply), active) << reply;
}

}  // namespace
