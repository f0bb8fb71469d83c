// The console step base against a simulated device of a model of its own (base/data): the rules of
// the line sender the step tests do not show on their own (resend against skip, ignored lines that
// count, a failure pattern, the last reply, a cancel a list outlives), and the model's commands
// as lines: values checked where they meet the line, the gated template, a command sent by key,
// several commands at once, lines built before the device is touched, a reply asked for the
// model's answer text, and the WAN cable read over a channel of the test's own.

#include <gtest/gtest.h>

#include <deque>

#include "Ordana/device/store/TComList.h"
#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

namespace {

// A blocking console action whose lines and policy the test gives.
class SenderStep : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;
  using BlockingConsoleAction::CommandKey;
  using BlockingConsoleAction::GatedModelLines;
  using BlockingConsoleAction::IfMissing;
  using BlockingConsoleAction::ModelLines;
  using BlockingConsoleAction::ModelLinesOf;

  SentLines Send(const std::vector<Line>& lines, const SendPolicy& policy = {}) {
    BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = "exit"});
    if (!console) return {.end = SentLines::End::Failed};
    return SendLines(console, lines, policy);
  }
  SentLines SendByKey(const std::string& section, const std::string& key,
                      const CommandValues& values) {
    BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = "exit"});
    if (!console) return {.end = SentLines::End::Failed};
    return SendModelCommand(console, section, key, values, {.onFailure = LineFailure::Stop});
  }
  std::optional<std::vector<std::string>> BuiltServerLines(const CommandValues& values) {
    return BuiltLines([&] { return ModelLines("SIP", "SERVER", values); }, "The SIP server");
  }
  Cable CableOver(ConsoleChannel& channel, const CableRead& read) {
    return ReadCable(channel, read);
  }
  bool Shows(const CommandKey& query, const CommandKey& answer) {
    BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = "exit"});
    return console && ReplyShows(console, query, answer);
  }

 protected:
  StepResult Work() override { return StepResult::None(); }
  int TimeOutMs() const override { return 2000; }
};

using Failure = SenderStep::LineFailure;
using End = SenderStep::SentLines::End;

struct SenderRig : OwnModelRig {
  SenderRig()
      : OwnModelRig("base", "R-7250", FamilyFile("base", "R-7250.profile"), {.programLog = true}) {
    device.Password = "6381";
    rig.Factory();  // wires the device layer the step reaches
  }
  SenderStep step{rig.Services(), 0};
};

struct SenderCase {
  const char* name;
  std::vector<SenderStep::Line> lines;
  SenderStep::SendPolicy policy;
  bool cancelled;
  End end;
  std::vector<std::string> received;  // what the device took, over all its sessions
  const char* lastReply;              // a part of it
  const char* failedLine;
  // The lines that failed and that the list went on past.
  std::vector<std::size_t> skipped = {};
};

void PrintTo(const SenderCase& c, std::ostream* out) { *out << c.name; }

class LineSender : public ::testing::TestWithParam<SenderCase> {};

TEST_P(LineSender, FollowsTheLinesAndTheListsPolicy) {
  const SenderCase& c = GetParam();
  SenderRig device;
  device.State().CancelRequested = c.cancelled;
  const SenderStep::SentLines sent = device.step.Send(c.lines, c.policy);
  EXPECT_EQ(sent.end, c.end);
  EXPECT_EQ(device.LinesUpTo(c.received.back()), c.received);
  EXPECT_NE(sent.lastReply.find(c.lastReply), std::string::npos) << sent.lastReply;
  EXPECT_EQ(sent.failedLine, c.failedLine);
  EXPECT_EQ(sent.skipped, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineSender,
    ::testing::Values(
        // The line goes again on a new session, and the list goes on: it failed no more.
        SenderCase{"ResendSendsTheLineAgain",
                   {{"ok 1"}, {"flaky", Failure::ReconnectAndResend}, {"ok 2"}},
                   {},
                   false,
                   End::Complete,
                   {"ok 1", "flaky", "flaky", "ok 2", "exit"},
                   "OK",
                   ""},
        SenderCase{"SkipDoesNotSendTheLineAgain",
                   {{"ok 1"}, {"flaky", Failure::ReconnectAndSkip}, {"ok 2"}},
                   {},
                   false,
                   End::Complete,
                   {"ok 1", "flaky", "ok 2", "exit"},
                   "OK",
                   "flaky",
                   {1}},
        SenderCase{"ALineLostOnItsResendEndsTheList",
                   {{"lost 1", Failure::ReconnectAndResend}, {"ok 2"}},
                   {},
                   false,
                   End::Failed,
                   {"lost 1", "lost 1"},
                   "",
                   "lost 1"},
        // Sent again at once, then once more on a new session.
        SenderCase{"ResendThenReconnectSendsTheLineOnANewSession",
                   {{"ok 1"}, {"flaky", Failure::ResendThenReconnect}, {"ok 2"}},
                   {},
                   false,
                   End::Complete,
                   {"ok 1", "flaky", "flaky", "ok 2", "exit"},
                   "OK",
                   ""},
        // A line lost a third time does not end the list.
        SenderCase{"ResendThenReconnectGoesOnAfterAThirdLoss",
                   {{"lost 1", Failure::ResendThenReconnect}, {"ok 2"}},
                   {},
                   false,
                   End::Complete,
                   {"lost 1", "lost 1"},
                   "",
                   "ok 2",
                   {0, 1}},
        // Ignored lines that count: a silent device ends the list at the third.
        SenderCase{"IgnoredLinesCountWhenTheListSaysSo",
                   {{"lost 1"}, {"ok 2"}, {"ok 3"}, {"ok 4"}},
                   {.countIgnored = true},
                   false,
                   End::Unanswered,
                   {"lost 1"},
                   "",
                   "ok 3",
                   {0, 1}},
        SenderCase{"IgnoredLinesDoNotCountOtherwise",
                   {{"lost 1"}, {"ok 2"}, {"ok 3"}, {"ok 4"}},
                   {},
                   false,
                   End::Complete,
                   {"lost 1"},
                   "",
                   "ok 4",
                   {0, 1, 2, 3}},
        SenderCase{"AReplyWithTheFailurePatternFails",
                   {{"ok 1"}, {"refused", Failure::Stop}, {"ok 2"}},
                   {.failurePattern = "Invalid command"},
                   false,
                   End::Failed,
                   {"ok 1", "refused", "exit"},
                   "OK",
                   "refused"},
        // The last reply is the last line answered, not the one that failed after it.
        SenderCase{"TheLastReplyIsTheLastAnswered",
                   {{"route show"}, {"refused"}},
                   {.failurePattern = "Invalid command"},
                   false,
                   End::Complete,
                   {"route show", "refused", "exit"},
                   "default via 10.0.0.1",
                   "refused",
                   {1}},
        SenderCase{"ACancelStopsTheListBeforeItsFirstLine",
                   {{"ok 1"}, {"ok 2"}},
                   {},
                   true,
                   End::Stopped,
                   {"exit"},
                   "",
                   "ok 1"},
        SenderCase{"AListTakenWholeOutlivesACancel",
                   {{"ok 1"}, {"ok 2"}},
                   {.onCancel = SenderStep::OnCancel::Finish},
                   true,
                   End::Complete,
                   {"ok 1", "ok 2", "exit"},
                   "OK",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Tries until one answers: the first reply holding the sought text ends the list there, and
// a list without one runs whole.
TEST(LineSender, TheSoughtReplyEndsTheList) {
  SenderRig device;
  const SenderStep::SentLines found =
      device.step.Send({{"ok 1"}, {"route show"}, {"ok 2"}}, {.soughtPattern = "default via"});
  EXPECT_EQ(found.end, End::Complete);
  EXPECT_TRUE(found.sought);
  EXPECT_NE(found.lastReply.find("default via 10.0.0.1"), std::string::npos);
  EXPECT_EQ(device.LinesUpTo("exit"), (std::vector<std::string>{"ok 1", "route show", "exit"}));

  SenderRig other;
  const SenderStep::SentLines none =
      other.step.Send({{"ok 1"}, {"ok 2"}}, {.soughtPattern = "default via"});
  EXPECT_EQ(none.end, End::Complete);
  EXPECT_FALSE(none.sought);
  EXPECT_EQ(other.LinesUpTo("exit"), (std::vector<std::string>{"ok 1", "ok 2", "exit"}));
}

struct UserStopCase {
  const char* name;
  SenderStep::OnCancel onCancel;
  End end;
  std::vector<std::string> received;
  DeviceLeft left;
};

void PrintTo(const UserStopCase& c, std::ostream* out) { *out << c.name; }

class UserStop : public ::testing::TestWithParam<UserStopCase> {};

// The user stops after the device has answered the first line. A list the device must take whole
// is a write: the stop waits for its last line and then says what was written. Any other list
// stops at once, and the device was not written to.
TEST_P(UserStop, WaitsForTheEndOfAListTakenWholeOnly) {
  const UserStopCase& c = GetParam();
  SenderRig device;
  std::optional<DeviceLeft> left;
  int answeredAtStop = -1, answered = 0;
  SenderStep::SendPolicy policy{.onCancel = c.onCancel};
  policy.onReply = [&](const std::string& line, const std::string&) {
    ++answered;
    if (line != "ok 1") return;
    StopWhenWhole(device.rig.Services(), [&](DeviceLeft how) {
      left = how;
      answeredAtStop = answered;
      device.State().CancelRequested = true;
    });
  };
  const SenderStep::SentLines sent = device.step.Send({{"ok 1"}, {"ok 2"}, {"ok 3"}}, policy);
  EXPECT_EQ(sent.end, c.end);
  EXPECT_EQ(device.LinesUpTo("exit"), c.received);
  EXPECT_EQ(left, std::optional<DeviceLeft>(c.left));
  EXPECT_EQ(answeredAtStop, static_cast<int>(c.received.size()) - 1)
      << "the stop takes effect once the device has taken what it is sent";
  EXPECT_FALSE(DeviceWriting(device.rig.Services()));
}

INSTANTIATE_TEST_SUITE_P(Lists, UserStop,
                         ::testing::Values(UserStopCase{"TakenWhole",
                                                        SenderStep::OnCancel::Finish,
                                                        End::Complete,
                                                        {"ok 1", "ok 2", "ok 3", "exit"},
                                                        DeviceLeft::PartWritten},
                                           UserStopCase{"Plain",
                                                        SenderStep::OnCancel::Stop,
                                                        End::Stopped,
                                                        {"ok 1", "exit"},
                                                        DeviceLeft::Unchanged}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelLines, FillsTheValuesAndRefusesAControlCharacterWhereItMeetsTheLine) {
  SenderRig device;
  EXPECT_EQ(device.step.ModelLines("SIP", "SERVER", {{"SERVER", "sip.example"}, {"PORT", "5060"}}),
            (std::vector<std::string>{"ok sip server sip.example", "ok sip port 5060"}));
  EXPECT_TRUE(device.step.ModelLines("SIP", "NONE").empty());
  EXPECT_THROW(device.step.ModelLines("SIP", "SERVER", {{"SERVER", "a\r\nsys reset"}}),
               CommandValueError);
}

TEST(ModelLines, AGatedTemplateGoesOnlyWithItsValue) {
  SenderRig device;
  EXPECT_TRUE(device.step.GatedModelLines("SIP", "PIN", "PIN", {{"PIN", ""}}).empty());
  EXPECT_TRUE(device.step.GatedModelLines("SIP", "PIN", "PIN", {}).empty());
  EXPECT_EQ(device.step.GatedModelLines("SIP", "PIN", "PIN", {{"PIN", "1234"}}),
            (std::vector<std::string>{"ok sip pin 1234"}));
  // A value is checked even where its gate is open.
  EXPECT_THROW(device.step.GatedModelLines("SIP", "PIN", "PIN", {{"PIN", "12\n34"}}),
               CommandValueError);
}

TEST(ModelLines, ACommandSentByKeyLogsItsReplyAndGivesIt) {
  SenderRig device;
  const SenderStep::SentLines sent = device.step.SendByKey("SROUTE", "STATUS", {});
  EXPECT_TRUE(sent);
  EXPECT_NE(sent.lastReply.find("default via 10.0.0.1"), std::string::npos);
  EXPECT_NE(device.LogText().find("Telnet3 reply:"), std::string::npos);
  EXPECT_EQ(device.LinesUpTo("exit"), (std::vector<std::string>{"route show", "exit"}));
}

TEST(ModelLines, ACommandTheModelLacksSendsNothingAndSaysSo) {
  SenderRig device;
  EXPECT_TRUE(device.step.SendByKey("SROUTE", "ADD", {}));
  EXPECT_EQ(device.LinesUpTo("exit"), (std::vector<std::string>{"exit"}));
  EXPECT_NE(device.LogText().find("no command SROUTE/ADD"), std::string::npos);
}

TEST(ModelLines, SeveralCommandsGiveTheirLinesInOrderAndAMissingOneIsLogged) {
  SenderRig device;
  EXPECT_EQ(device.step.ModelLinesOf({{"SROUTE", "STATUS"}, {"SIP", "NONE"}, {"EXIT", "EXIT"}},
                                     SenderStep::IfMissing::Log),
            (std::vector<std::string>{"route show", "exit"}));
  EXPECT_NE(device.LogText().find("no command SIP/NONE"), std::string::npos);
}

TEST(ModelLines, LinesBuiltAheadGiveNoneAndSayWhyForAValueNoLineCanTake) {
  SenderRig device;
  EXPECT_EQ(device.step.BuiltServerLines({{"SERVER", "sip.example"}, {"PORT", "5060"}}),
            (std::vector<std::string>{"ok sip server sip.example", "ok sip port 5060"}));
  EXPECT_EQ(device.step.BuiltServerLines({{"SERVER", "a\r\nsys reset"}, {"PORT", "5060"}}),
            std::nullopt);
  EXPECT_NE(device.LogText().find("The SIP server cannot be sent: "), std::string::npos);
}

struct ShowsCase {
  const char* name;
  SenderStep::CommandKey query, answer;
  bool shows;
  std::vector<std::string> received;
};

class ReplyShows : public ::testing::TestWithParam<ShowsCase> {};

TEST_P(ReplyShows, OnlyAnAnsweredQueryWhoseReplyHoldsTheModelsTextShowsIt) {
  SenderRig device;
  EXPECT_EQ(device.step.Shows(GetParam().query, GetParam().answer), GetParam().shows);
  EXPECT_EQ(device.LinesUpTo("exit"), GetParam().received);
  // The reply is the step's to judge, not the log's.
  EXPECT_EQ(device.LogText().find("Telnet3 reply:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyShows,
    ::testing::Values(
        ShowsCase{
            "Holds", {"SROUTE", "STATUS"}, {"ANSWER", "GATEWAY"}, true, {"route show", "exit"}},
        ShowsCase{"DoesNotHold",
                  {"SROUTE", "STATUS"},
                  {"ANSWER", "OTHER"},
                  false,
                  {"route show", "exit"}},
        ShowsCase{"NoAnswerText",
                  {"SROUTE", "STATUS"},
                  {"ANSWER", "NONE"},
                  false,
                  {"route show", "exit"}},
        ShowsCase{"NoQuery", {"SROUTE", "ADD"}, {"ANSWER", "GATEWAY"}, false, {"exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CableCase {
  const char* name;
  std::deque<std::optional<std::string>> replies;
  int reads;
  bool ownJudge;  // the link is up where the reply says "Up"
  bool answered, linked;
  std::size_t queries;
};

class CableRead : public ::testing::TestWithParam<CableCase> {};

TEST_P(CableRead, AsksTheModelsCableQueryAndJudgesTheLastReply) {
  const CableCase& c = GetParam();
  SenderRig device;
  ReplyTableChannel channel;
  // Each reply once: a read beyond them goes unanswered.
  channel.lastReplyStands = false;
  channel.replies["wan cable"] = c.replies;
  SenderStep::CableRead read{.reads = c.reads};
  if (c.ownJudge)
    read.linked = [](const std::string& reply) { return reply.find("Up") != std::string::npos; };
  const SenderStep::Cable cable = device.step.CableOver(channel, read);
  EXPECT_TRUE(cable.asked);
  EXPECT_EQ(cable.answered, c.answered);
  EXPECT_EQ(cable.linked, c.linked);
  EXPECT_EQ(channel.sent, std::vector<std::string>(c.queries, "wan cable"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CableRead,
    ::testing::Values(
        CableCase{"Linked", {"Link Up"}, 1, false, true, true, 1},
        CableCase{"TheModelsFailureText", {"Link Fail"}, 1, false, true, false, 1},
        // An empty reply shows no failure text; the step decides what silence means.
        CableCase{"Unanswered", {std::nullopt}, 1, false, false, true, 1},
        CableCase{"TheSecondReadCounts", {"Link Fail", "Link Up"}, 2, false, true, true, 2},
        CableCase{"TheStaleFirstReadDoesNot", {"Link Up", "Link Fail"}, 2, false, true, false, 2},
        CableCase{"TheStepsOwnJudgement", {"Link Fail"}, 1, true, true, false, 1},
        CableCase{"SilenceJudgedByTheStep", {std::nullopt}, 1, true, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
