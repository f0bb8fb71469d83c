// The ADSL and PPP diagnostic steps against the simulated device: what reaches its console and
// which outcome each answer leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/Ordana/steps/router/DiagRig.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/AdslLineRates.h"
#include "tests/BuildPaths.h"

namespace {

// The outcome names passed to Run for each step type. Each test expects its run to end on one of
// them, or on none when stopped.
const std::vector<std::string> kStatusOutcomes = {
    "ADSLStatusUP", "ADSLStatusDown", "ADSLStatusInitializing", "ADSLStatusConnectError"};
const std::vector<std::string> kSpeedOutcomes = {"dsl_modem_not_up", "PPPoE_pass_through", "Skip",
                                                 "NextStep", "InternetConnectionBridge"};
const std::vector<std::string> kDialOutcomes = {
    "CALL_OUT_IS_NOT_ALLOWED", "CheckInternetConnection",   "DiagChennalStatus",
    "IncorrectLoginPassword",  "InternetConnectionSuccess", "DeviceNotResponse"};
const std::vector<std::string> kChannelOutcomes = {
    "ACheckInternetConnection", "DiagTraceDial", "InternetConnectionSuccess", "DeviceNotResponse"};
const std::vector<std::string> kWanOutcomes = {"AlgoritmDiagTraceDial", "InternetConnectionSuccess",
                                               "DeviceNotResponse"};
const std::vector<std::string> kTrace2Outcomes = {
    "InternetConnectionSuccess", "InternetConnectionNotSuccess", "IncorrectLoginPassword",
    "CALL_OUT_IS_NOT_ALLOWED"};

// Reads a whole profile from the simulator's profile folder. A missing file gives an empty string,
// because a failed stream yields no characters.
std::string ReadProfile(const std::string& name) {
  std::ifstream in(std::string(build_paths::kDevsimProfileDir) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// rfind(head, 0) only matches at position 0, so this keeps just the lines that begin with head.
std::vector<std::string> StartingWith(const std::vector<std::string>& lines,
                                      const std::string& head) {
  std::vector<std::string> found;
  for (const auto& line : lines)
    if (line.rfind(head, 0) == 0) found.push_back(line);
  return found;
}

// ---- ADSL line state ----

struct StatusCase {
  const char* name;
  // Profile sections that answer the status command, added to the common ones in the test body.
  std::string commands;    // the device's answers
  std::string modulation;  // the set-up's choice
  const char* outcome;
  // Expected in order. An empty vector means the modulation is never changed.
  std::vector<std::string> modulationLines;  // the "wan adsl opencmd" lines, in order
};

class AdslStatus : public ::testing::TestWithParam<StatusCase> {};

// The wildcard opencmd section captures the modulation it is sent. A status section with "when =
// modulation=..." can then answer differently once that modulation is set.
TEST_P(AdslStatus, PollsAndTriesTheOtherModulationsInOrder) {
  const StatusCase& c = GetParam();
  DiagRig rig(DiagProfile(c.commands + R"(
[command wan adsl open]
reply = OK
[command wan adsl close]
reply = OK
[command wan adsl opencmd]
reply = modulations: multimode gdmt t1.413 adsl2 ADSL2+
[command wan adsl opencmd *]
capture = modulation
reply = OK
)"));
  rig.rig.Setup().Modulation = c.modulation;
  const StepRun run = rig.Run("algoritm_diag_adsl_status", kStatusOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(StartingWith(rig.Commands(), "wan adsl opencmd"), c.modulationLines);
}

// Across the cases, the fixed order gdmt, t1.413, "", adsl2+, multimode skips the set-up's own
// modulation and tries it last. For example, gdmt gives t1.413, "", adsl2+, gdmt. The match on
// "up" is case-sensitive, so "UP" counts as down.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdslStatus,
    ::testing::Values(
        StatusCase{"UpAtOnce",
                   "[command wan adsl status]\nreply = line is up\n",
                   "multimode",
                   "ADSLStatusUP",
                   {}},
        StatusCase{"UpOnlyAfterT1413",
                   "[command wan adsl status]\nwhen = modulation=t1.413\nreply = line is up\n"
                   "[command wan adsl status]\nreply = line is down\n",
                   "multimode",
                   "ADSLStatusUP",
                   {"wan adsl opencmd gdmt", "wan adsl opencmd t1.413"}},
        StatusCase{"NeverUpFromGdmt",
                   "[command wan adsl status]\nreply = line is down\n",
                   "gdmt",
                   "ADSLStatusDown",
                   {"wan adsl opencmd t1.413", "wan adsl opencmd ", "wan adsl opencmd adsl2+",
                    "wan adsl opencmd gdmt"}},
        StatusCase{"Initializing",
                   "[command wan adsl status]\nreply = line is Initializing\n",
                   "multimode",
                   "ADSLStatusInitializing",
                   {"wan adsl opencmd gdmt", "wan adsl opencmd t1.413", "wan adsl opencmd ",
                    "wan adsl opencmd adsl2+", "wan adsl opencmd multimode"}},
        StatusCase{"UpperCaseUpIsNotUp",
                   "[command wan adsl status]\nreply = line is UP\n",
                   "t1.413",
                   "ADSLStatusDown",
                   {"wan adsl opencmd gdmt", "wan adsl opencmd ", "wan adsl opencmd adsl2+",
                    "wan adsl opencmd t1.413"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The full profile brings the line up only after t1.413. The first twelve waits are the 15 s polls
// before any modulation is changed.
TEST(AdslStatusSteps, TheFirstPollsRunForTwoMinutesOfWaitsBeforeAnotherModulation) {
  DiagRig rig(ReadProfile("adsl-diag.profile"));
  const StepRun run = rig.Run("algoritm_diag_adsl_status", kStatusOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ADSLStatusUP"));
  // Two rounds of six polls 15 s apart pass the two minutes; gdmt, then t1.413 brings the line up.
  const std::vector<int> waits(run.waits.begin(), run.waits.begin() + 12);
  EXPECT_EQ(waits, std::vector<int>(12, 15000));
  // 12 polls with the set-up's modulation, 6 after gdmt, then 1 after t1.413 that finds the line
  // up.
  EXPECT_EQ(CountOf(rig.Commands(), "wan adsl status"), 12 + 6 + 1);
  EXPECT_EQ(rig.rig.Setup().AdslDiagState, 1);
  const auto& events = rig.rig.View().events;
  EXPECT_NE(std::find(events.begin(), events.end(), "title:Идет установка соединения"),
            events.end());
}

TEST(AdslStatusSteps, ADeviceThatDoesNotAnswerIsAConnectError) {
  DiagRig rig(DiagProfile(""));
  // Stopping the console before the run makes the session fail to connect. That gives the
  // connect-error outcome and the state value 3.
  rig.console->Stop();
  const StepRun run = rig.Run("algoritm_diag_adsl_status", kStatusOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ADSLStatusConnectError"));
  EXPECT_EQ(rig.rig.Setup().AdslDiagState, 3);
}

// Cancel, exit or the wizard ending while the line is polled: the session is closed at once and
// nothing more is tried (the line used to be polled without a pause once the wizard was ending).
class AdslStatusStop : public ::testing::TestWithParam<StopKind> {};

// StopAtWait raises the stop at the third wait. Two status polls are sent before it, no modulation
// change follows, and exit is the last command.
TEST_P(AdslStatusStop, ClosesTheSessionAndEndsWithoutAnOutcome) {
  DiagRig rig(DiagProfile(R"(
[command wan adsl open]
reply = OK
[command wan adsl status]
reply = line is down
)"));
  TSetup& state = rig.rig.Setup();
  StopAtWait waits(rig.rig.Waits(), state, 3,
                   [&] { RaiseStop(state, rig.rig.Services(), GetParam()); });
  rig.rig.Services().waits = &waits;
  const StepRun run = rig.Run("algoritm_diag_adsl_status", kStatusOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  const std::vector<std::string> commands = rig.CommandsUpToExit();
  EXPECT_EQ(CountOf(commands, "wan adsl open"), 1);
  EXPECT_EQ(CountOf(commands, "wan adsl status"), 2) << "the polls before the stop";
  EXPECT_EQ(StartingWith(commands, "wan adsl opencmd"), std::vector<std::string>{});
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), "exit");
}

// Each stop kind gets its own test case, named by StopName.
INSTANTIATE_TEST_SUITE_P(Flags, AdslStatusStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// ---- Line rates ----

TEST(AdslSpeedSteps, TheModelsLabelsFillTheRatesAndARoutedTariffGoesOn) {
  // The channel is routed, so the step goes on with NextStep after a 500 ms and a 2000 ms wait and
  // clears NailedUp. A rate whose label is absent keeps its default "0 ".
  DiagRig rig(DiagProfile(R"(
[command wan adsl linedata far]
reply = far-end bit rate:   1024 kbps
reply = far-end interleaved channel bit rate: 1000
[command wan adsl linedata near]
reply = near-end bit rate: 24000 kbps
reply = near-end fast channel bit rate: 0
)"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  TSetup& state = rig.rig.Setup();
  state.NailedUp = true;
  const StepRun run = rig.Run("algoritm_diag_adsl_speed", kSpeedOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("NextStep"));
  EXPECT_EQ(state.NearRate, "24000 kbps");
  EXPECT_EQ(state.FarRate, "1024 kbps");
  EXPECT_EQ(state.FarInterleavedRate, "1000");
  EXPECT_EQ(state.NearFastRate, "0");
  EXPECT_EQ(state.NearInterleavedRate, "0 ") << "a missing label leaves the rate";
  EXPECT_FALSE(state.NailedUp);
  EXPECT_EQ(run.waits, (std::vector<int>{500, 2000}));
}

// DownstreamRate fills NearRate and Downstream Attainable Rate fills NearInterleavedRate, each
// trimmed. The far rates stay "0 ". A bridged channel gives InternetConnectionBridge.
TEST(AdslSpeedSteps, WithoutTheModelsLabelsTheFallBackLabelsAreReadWithoutBlanks) {
  DiagRig rig(DiagProfile(R"(
[command wan adsl linedata far]
reply = "DownstreamRate:     8128   "
reply = Downstream Attainable Rate: 9000
[command wan adsl linedata near]
reply = OK
)"));
  rig.SetChannels({{"PPPoE", "Bridge"}});
  TSetup& state = rig.rig.Setup();
  const StepRun run = rig.Run("algoritm_diag_adsl_speed", kSpeedOutcomes);
  EXPECT_EQ(state.NearRate, "8128");
  EXPECT_EQ(state.NearInterleavedRate, "9000");
  EXPECT_EQ(state.FarRate, "0 ");
  EXPECT_EQ(state.FarInterleavedRate, "0 ");
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionBridge"));
  // Checked only when the rig provides that session.
  if (rig.ovTel) {
    EXPECT_EQ(CountOf(rig.Commands(), "sys stdio 360"), 1) << "the console idle time is set";
  }
}

// "DSL modem is not up" wins over both flags. Then pass-through decides, then the skip flag. A
// routed channel whose mode is written as "ROUTING" still leads to NextStep.
TEST(AdslSpeedSteps, OutcomesByLineStateAndTariff) {
  struct Case {
    const char* reply;
    bool passThrough, skip;
    const char* outcome;
  };
  for (const Case& c : {Case{"DSL modem is not up", true, true, "dsl_modem_not_up"},
                        Case{"near-end bit rate: 1", true, true, "PPPoE_pass_through"},
                        Case{"near-end bit rate: 1", false, true, "Skip"},
                        Case{"near-end bit rate: 1", false, false, "NextStep"}}) {
    DiagRig rig(DiagProfile(std::string("[command wan adsl linedata far]\nreply = ") + c.reply +
                            "\n[command wan adsl linedata near]\nreply = OK\n"));
    rig.SetChannels({{"PPPoE", "ROUTING"}});
    rig.rig.Setup().PppoePassThrough = c.passThrough;
    rig.rig.Setup().SkipLineDiag = c.skip;
    const StepRun run = rig.Run("algoritm_diag_adsl_speed", kSpeedOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome))
        << c.reply << c.passThrough << c.skip;
  }
}

// ---- Dial trace over the event-driven session ----

struct DialCase {
  const char* name;
  const char* reply;
  const char* outcome;
};

class TraceDial : public ::testing::TestWithParam<DialCase> {};

// Only the third channel is PPP, so the dial names it by its one-based position, "poe dial 3". The
// 2000 ms bound applies to each request.
TEST_P(TraceDial, TheDialLabelNamesTheOutcome) {
  DiagRig rig(DiagProfile(std::string("[command poe dial *]\nreply = ") + GetParam().reply + "\n"),
              2000);
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"RFC 1483", "Bridge"}, {"PPPoA", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_trace_dial", kDialOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(GetParam().outcome));
  EXPECT_EQ(StartingWith(rig.Commands(), "poe dial"), std::vector<std::string>{"poe dial 3"});
}

// NoLabel shows that a reply naming none of the labels ends with DeviceNotResponse, not without an
// outcome.
INSTANTIATE_TEST_SUITE_P(
    Replies, TraceDial,
    ::testing::Values(DialCase{"Chap", "CHAP login to remote failed", "IncorrectLoginPassword"},
                      DialCase{"CallOut", "Call out is not allowed", "CALL_OUT_IS_NOT_ALLOWED"},
                      DialCase{"Ipcp", "IPCP opened", "InternetConnectionSuccess"},
                      DialCase{"LcpStopped", "LCP stopped", "DiagChennalStatus"},
                      // A reply without any label used to leave the wizard on the progress panel.
                      DialCase{"NoLabel", "nothing to say", "DeviceNotResponse"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no PPP channel the step sends nothing to the console and checks the Internet instead.
TEST(TraceDialSteps, WithoutAPppChannelTheInternetIsCheckedInstead) {
  DiagRig rig(DiagProfile(""));
  rig.SetChannels({{"ENET ENCAP", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_trace_dial", kDialOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("CheckInternetConnection"));
  EXPECT_TRUE(rig.console->Journal().Received().empty());
}

// ---- PPP channel state ----

TEST(ChannelStatusSteps, PollsFiveSecondsApartUntilTheChannelIsUp) {
  // The simulator gives the first two replies once each, then the last for every poll. Three polls
  // of channel position 2 are separated by two 5 s waits.
  DiagRig rig(DiagProfile(R"(
[command wan node status *]
reply-1 = ADSL state: 2
reply-2 = ADSL state: 4
reply = ADSL state: 5
)"));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"RFC 1483", "Bridge"}, {"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_channel_status", kChannelOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(StartingWith(rig.Commands(), "wan node status"),
            std::vector<std::string>(3, "wan node status 2"));
  EXPECT_EQ(run.waits, (std::vector<int>{5000, 5000}));
}

// The profile's channel state keeps the single PPPoE channel at position 0 idle. After three polls
// the step goes to the dial trace.
TEST(ChannelStatusSteps, AnIdleChannelGoesToTheDialTrace) {
  DiagRig rig(ReadProfile("adsl-diag.profile"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_channel_status", kChannelOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DiagTraceDial"));
  EXPECT_EQ(CountOf(rig.Commands(), "wan node status 0"), 3);
}

// The poll count used to run on across runs of the step: the second run gave up at once.
TEST(ChannelStatusSteps, EveryRunHasItsOwnTwentyFourPolls) {
  DiagRig rig(DiagProfile("[command wan node status *]\nreply = ADSL state: 3\n"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  for (int run = 1; run <= 2; ++run) {
    const StepRun result = rig.Run("algoritm_diag_channel_status", kChannelOutcomes);
    EXPECT_EQ(result.outcome, std::optional<std::string>("ACheckInternetConnection"));
    EXPECT_EQ(CountOf(rig.Commands(), "wan node status 0"), 25 * run) << "run " << run;
  }
}

// ---- WAN address ----

// Nothing used to set the result the check tests, so it could never succeed.
TEST(CheckWanIpSteps, AnAddressInTheReplyEndsTheCheckWithSuccess) {
  DiagRig rig(DiagProfile(R"(
[command ip ifconf poe1]
reply-1 = inet 0.0.0.0
reply = inet 10.0.0.7
[command ip ifconf *]
reply = inet 0.0.0.0
)"));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_check_wanip", kWanOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_TRUE(rig.rig.Setup().WanIpCheckResult);
  EXPECT_EQ(rig.rig.Setup().RouteGate, "10.0.0.7");
  EXPECT_EQ(StartingWith(rig.Commands(), "ip ifconf"),
            (std::vector<std::string>{"ip ifconf poe0", "ip ifconf poe1", "ip ifconf poe0",
                                      "ip ifconf poe1"}));
  // A 1000 ms wait before the first round, then 6000 ms and 500 ms in each round.
  EXPECT_EQ(run.waits, (std::vector<int>{1000, 6000, 500, 6000, 500}));
}

// An interface listing puts a comma after the address; 0.0.0.0 there is still no address.
TEST(CheckWanIpSteps, AnInterfaceListingsAddressCountsWithoutItsComma) {
  DiagRig rig(DiagProfile(R"(
[command ip ifconf poe0]
reply-1 = poe0: mtu 1492
reply-1 = inet 0.0.0.0, netmask 0.0.0.0
reply = poe0: mtu 1492
reply = inet 203.0.113.70, netmask 255.255.255.255
)"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_check_wanip", kWanOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(CountOf(rig.Commands(), "ip ifconf poe0"), 2);
}

TEST(CheckWanIpSteps, WithoutAnAddressTenRoundsLeadToTheDialTrace) {
  DiagRig rig(ReadProfile("adsl-diag.profile"));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_check_wanip", kWanOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("AlgoritmDiagTraceDial"));
  // WanIpCheckResult stays false when no round finds an address.
  EXPECT_FALSE(rig.rig.Setup().WanIpCheckResult);
  EXPECT_EQ(CountOf(rig.Commands(), "ip ifconf poe0"), 11);
  EXPECT_EQ(CountOf(rig.Commands(), "ip ifconf poe1"), 10)
      << "the eleventh round ends at its first reply";
}

// ---- Requests that get no labelled answer ----

struct SilenceCase {
  const char* name;
  const char* type;
  const char* commands;
};

// Such a request used to leave the wizard on the progress panel: no outcome was ever named.
class LabelledRequest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(LabelledRequest, EndsWithAFailureOutcomeAfterItsTimeOut) {
  // 300 ms bounds each request, shorter than the delayed reply's 2000 ms. DeviceNotResponse is the
  // only outcome offered.
  DiagRig rig(DiagProfile(GetParam().commands), 300);
  rig.SetChannels({{"PPPoE", "Routing"}});
  const StepRun run = rig.Run(GetParam().type, {"DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
}

// The cases cover a dial whose reply never ends at a prompt, a state reply without a state, an
// address that arrives after the time-out, and a connection the device drops.
INSTANTIATE_TEST_SUITE_P(
    Steps, LabelledRequest,
    ::testing::Values(SilenceCase{"DialWithoutPrompt", "algoritm_diag_trace_dial",
                                  "[command poe dial *]\nprompt-mode = none\nreply = dialling\n"},
                      SilenceCase{"StatusWithoutState", "algoritm_diag_channel_status",
                                  "[command wan node status *]\nreply = no such node\n"},
                      SilenceCase{"WanAddressTooLate", "algoritm_check_wanip",
                                  "[command ip ifconf *]\ndelay = 2000\nreply = inet 10.0.0.7\n"},
                      SilenceCase{"DroppedDial", "algoritm_diag_trace_dial",
                                  "[command poe dial *]\naction = drop\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Redial trace over the session over Kestrum ----

class TraceDial2 : public KestrumSteps {};

// A console that accepts the node, syslog and drop commands, plus a dial whose reply names no
// outcome.
std::string TraceCommands() {
  return AcceptingCommands() + "[command poe dial *]\nreply = dialling\n";
}

// The channel is first set to dial on demand with idle time 300 (MAX_IDLE_TIME from SetChannels)
// and the system log is read around the drop. The channel is then set back to nailed-up with idle
// time 0 before exit.
TEST_F(TraceDial2, TheChapLabelInTheDropReplyIsAWrongPasswordAndTheChannelIsLeftNailedUp) {
  DiagRig rig(ReadProfile("adsl-diag.profile"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("IncorrectLoginPassword"));
  const std::vector<std::string> expected = {"sys atsh",
                                             "wan node index 1",
                                             "wan node nailedup no",
                                             "wan node ppp idletime 300",
                                             "wan node save",
                                             "sys syslog on",
                                             "wan pppoe drop",
                                             "sys syslog off",
                                             "wan node index 1",
                                             "wan node nailedup on",
                                             "wan node ppp idletime 0",
                                             "wan node save",
                                             "exit"};
  EXPECT_EQ(rig.CommandsUpToExit(), expected);
  EXPECT_TRUE(rig.rig.Setup().NailedUp);
}

// The second channel is the PPP one, so it is dialled as PVC_2. With no PING_ADDRESS the default
// host is queried. Four dials and four queries mean three redials before giving up.
TEST_F(TraceDial2, DialNoAnswerRedialsThreeTimesAndGivesUpInTheFourthRound) {
  DiagRig rig(DiagProfile(TraceCommands() + "[command ip dns query *]\nreply = Dial no answer\n"));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"PPPoE", "Routing"}});
  const StepRun run = rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionNotSuccess"));
  EXPECT_EQ(CountOf(rig.Commands(), "poe dial \"PVC_2\""), 4);
  EXPECT_EQ(CountOf(rig.Commands(), "ip dns query search.routelynx.example"), 4);
  EXPECT_EQ(rig.rig.Setup().PvcName, "PVC_2");
}

// Each case sets PING_ADDRESS, so the query names the provider's host and is sent once. The
// reply's label alone picks the outcome.
TEST_F(TraceDial2, TheAnswerToTheNameQueryNamesTheOutcome) {
  struct Case {
    const char* reply;
    const char* outcome;
  };
  for (const Case& c : {Case{"IP address: 10.0.0.1", "InternetConnectionSuccess"},
                        Case{"Call out is not allowed", "CALL_OUT_IS_NOT_ALLOWED"},
                        Case{"INFO: PPP ready", "InternetConnectionSuccess"},
                        Case{"CHAP login to remote failed", "IncorrectLoginPassword"}}) {
    DiagRig rig(
        DiagProfile(TraceCommands() + "[command ip dns query *]\nreply = " + c.reply + "\n"));
    rig.SetChannels({{"PPPoE", "Routing"}});
    rig.providers->ChannelList[0]->PING_ADDRESS = "isp.example";
    const StepRun run = rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << c.reply;
    EXPECT_EQ(CountOf(rig.Commands(), "ip dns query isp.example"), 1) << c.reply;
  }
}

// With this model name set, the step sends "device dial 1". The second rig's PC check answers, so
// the step ends at once, after setting only the console idle time and saving no node.
TEST_F(TraceDial2, AModelOfItsOwnDialsTheDeviceAndAnAnsweringInternetEndsAtOnce) {
  DiagRig rig(DiagProfile(TraceCommands() + "[command device dial 1]\nreply = OK\n"
                                            "[command ip dns query *]\nreply = IPCP opened\n"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.device.Model = "R-860V-S1 v3";
  EXPECT_EQ(rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes).outcome,
            std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(CountOf(rig.Commands(), "device dial 1"), 1);

  DiagRig answering(DiagProfile(""));
  answering.internetAnswers = true;
  EXPECT_EQ(answering.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes).outcome,
            std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(CountOf(answering.Commands(), "sys stdio 360"), 1) << "only the console idle time";
  EXPECT_EQ(CountOf(answering.Commands(), "wan node save"), 0);
}

// An address holding spaces and ';' is not a host name, so the default host is queried instead.
TEST_F(TraceDial2, AProviderAddressThatIsNoHostNameNeverReachesTheConsole) {
  DiagRig rig(
      DiagProfile(TraceCommands() + "[command ip dns query *]\nreply = IP address: 1.2.3.4\n"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.providers->ChannelList[0]->PING_ADDRESS = "x; sys reboot";
  EXPECT_EQ(rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes).outcome,
            std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(CountOf(rig.Commands(), "ip dns query search.routelynx.example"), 1);
}

// A stop during the rounds still sets the channel back to nailed-up with the log off; cancel
// names the failure, exit or the wizard ending name nothing, and the PC is not checked.
class TraceDial2Stop : public KestrumSteps, public ::testing::WithParamInterface<StopKind> {};

// Cancel ends on InternetConnectionNotSuccess while the other stops name no outcome. Either way,
// the channel is restored and the step exits. The PC is checked only once, before the trace.
TEST_P(TraceDial2Stop, SetsTheChannelBackAndChecksNothingMore) {
  DiagRig rig(DiagProfile(TraceCommands() + "[command ip dns query *]\nreply = Dial no answer\n"));
  rig.SetChannels({{"PPPoE", "Routing"}});
  int pcChecks = 0;
  rig.rig.Services().pc.internetByName = [&pcChecks] {
    ++pcChecks;
    return false;
  };
  TSetup& state = rig.rig.Setup();
  // The waits: before the connect, after it, then 5 s and 3 s in the first round; the stop
  // comes with the second round's.
  StopAtWait waits(rig.rig.Waits(), state, 5,
                   [&] { RaiseStop(state, rig.rig.Services(), GetParam()); });
  rig.rig.Services().waits = &waits;
  const StepRun run = rig.Run("algoritm_diag_trace_dial_2", kTrace2Outcomes);
  EXPECT_EQ(run.outcome, GetParam() == StopKind::Cancel
                             ? std::optional<std::string>("InternetConnectionNotSuccess")
                             : std::nullopt);
  const std::vector<std::string> commands = rig.CommandsUpToExit();
  EXPECT_EQ(CountOf(commands, "poe dial \"PVC_1\""), 1);
  const std::vector<std::string> tail = {"sys syslog off",       "wan node index 1",
                                         "wan node nailedup on", "wan node ppp idletime 0",
                                         "wan node save",        "exit"};
  ASSERT_GE(commands.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(commands.end() - tail.size(), commands.end()), tail);
  EXPECT_EQ(pcChecks, 1) << "only the check before the trace";
}

// Each stop kind gets its own test case, named by StopName.
INSTANTIATE_TEST_SUITE_P(Flags, TraceDial2Stop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// The rates by the firmware's constants; by the fixed labels only where the reply lacks the
// near-end constant (a firmware without the constants included); "0 " for a rate not shown.
TEST(AdslSpeedSteps, TheLineRatesAreReadByTheConstantsOrTheFixedLabels) {
  // Maps three constant keys to reply labels. Any other key gives an empty string, which the
  // second map returns for every key.
  const diag::ReplyConstantOf constants = [](const std::string& key) -> std::string {
    if (key == "Cnear_end_bit_rate") return "near-end bit rate:";
    if (key == "Cfar_end_bit_rate") return "far-end bit rate:";
    if (key == "Cfar_end_fast_channel_bit_rate") return "far-end fast channel bit rate:";
    return "";
  };
  const diag::ReplyConstantOf none = [](const std::string&) { return std::string(); };
  const struct {
    const char* name;
    const char* reply;
    const diag::ReplyConstantOf* constant;
    const char* near;
    const char* far;
    const char* nearInterleaved;
    const char* farFast;
  } cases[] = {
      {"constants", "near-end bit rate: 24000 kbps\r\nfar-end bit rate: 1024\r\n", &constants,
       "24000 kbps", "1024", "0 ", "0 "},
      {"the constants win over the fixed labels",
       "near-end bit rate: 100\r\nDownstreamRate: 8128\r\nfar-end fast channel bit rate: 7\r\n",
       &constants, "100", "0 ", "0 ", "7"},
      {"fixed labels", "DownstreamRate:  8128 \r\nUpstream Attainable Rate: 900\r\n", &constants,
       "8128", "0 ", "0 ", "0 "},
      {"no constants", "UpstreamRate: 512\r\nDownstream Attainable Rate: 9000\r\n", &none, "0 ",
       "512", "9000", "0 "},
      {"nothing shown", "OK\r\n", &constants, "0 ", "0 ", "0 ", "0 "},
  };
  // Each case starts every rate as "old". A rate that ends as "0 " shows that ReadLineRates sets a
  // rate it cannot find, rather than leaving it as it was.
  for (const auto& c : cases) {
    TSetup state;
    state.NearRate = state.FarRate = state.NearInterleavedRate = state.FarFastRate = "old";
    diag::ReadLineRates(c.reply, *c.constant, state);
    EXPECT_EQ(state.NearRate, c.near) << c.name;
    EXPECT_EQ(state.FarRate, c.far) << c.name;
    EXPECT_EQ(state.NearInterleavedRate, c.nearInterleaved) << c.name;
    EXPECT_EQ(state.FarFastRate, c.farFast) << c.name;
  }
}

// A found value is trimmed of blanks. A missing label returns false and leaves the target as it
// was.
TEST(TraceDial2Steps, ValueAfterLabelTrimsAndKeepsAMissingValue) {
  std::string target = "0 ";
  EXPECT_TRUE(diag::ValueAfterLabel("a\r\nRate:  12 \r\nb", "Rate:", target));
  EXPECT_EQ(target, "12");
  EXPECT_FALSE(diag::ValueAfterLabel("nothing", "Rate:", target));
  EXPECT_EQ(target, "12");
  EXPECT_TRUE(diag::ValueAfterLabel("Rate: 24000\nnext: 1\r\n", "Rate:", target));
  EXPECT_EQ(target, "24000") << "a bare line feed ends the value";
}

// ---- The channel queries of the polls ----

struct ChannelQueryCase {
  const char* name;
  const char* key;
  int channel;
  const char* line;
};

void PrintTo(const ChannelQueryCase& c, std::ostream* out) { *out << c.name; }

class ChannelQuery : public ::testing::TestWithParam<ChannelQueryCase> {};

// ChannelCommand appends the channel's zero-based position to the model's query for the key. For
// example, WAN_IP with 11 gives "ip ifconf poe11".
TEST_P(ChannelQuery, IsTheModelsQueryWithTheChannelsPosition) {
  const ChannelQueryCase& c = GetParam();
  DiagRig rig(DiagProfile(""));
  EXPECT_EQ(diag::ChannelCommand(rig.rig.Devices(), c.key, c.channel), c.line);
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Queries, ChannelQuery,
    ::testing::Values(ChannelQueryCase{"FirstChannelsAddress", "WAN_IP", 0, "ip ifconf poe0"},
                      ChannelQueryCase{"ALaterChannelsAddress", "WAN_IP", 11, "ip ifconf poe11"},
                      ChannelQueryCase{"AChannelsState", "CHANNEL_STATUS", 2, "wan node status 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
