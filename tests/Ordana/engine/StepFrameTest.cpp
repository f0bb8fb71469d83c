/*
 * Tests the frame that runs one action step. The action's work returns an outcome now, no outcome,
 * or "later", and the frame follows at most one named outcome to its page. An exception becomes
 * the failure outcome when one is declared and otherwise leaves RunStep after being logged.
 * FrameWorld builds a four-step scenario and records each page shown as a "buttons:" event, so
 * tests compare the chain's result as a list of page names. LambdaAction's statics set the
 * action's work, failure outcome, gauge and service-mode flag before RunStep(1), and `last`
 * exposes the instance that ran.
 */
#include <gtest/gtest.h>

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "tests/Ordana/engine/FakeStepWorld.h"

namespace {

// Step type codes for scenario.Add: kLambda steps run as LambdaAction with the behaviour set in
// its statics, while kHtml steps are pages whose display shows up in Pages().
constexpr uint16_t kHtml = 0, kLambda = 11;

// Step 1 is the action; its outcomes lead to the pages 2 ("Next"), 3 ("Error") and 4 ("Other").
struct FrameWorld : StepWorld {
  FrameWorld() {
    // Each button's label is an outcome name and its number the target step, so Outcome("Next")
    // leads to step 2, "NextPage".
    scenario.Add(1, "A", kLambda).trans = {FakeScenario::Button("Next", 2, kTransNone),
                                           FakeScenario::Button("Error", 3, kTransNone),
                                           FakeScenario::Button("Other", 4, kTransNone)};
    scenario.Add(2, "NextPage", kHtml);
    scenario.Add(3, "ErrorPage", kHtml);
    scenario.Add(4, "OtherPage", kHtml);
  }
  // Keeps, in order, the text after the 8-character "buttons:" prefix; rfind at position 0 is a
  // prefix test, so "buttons:NextPage" yields "NextPage".
  std::vector<std::string> Pages() const {
    std::vector<std::string> pages;
    for (const std::string& e : view.events)
      if (e.rfind("buttons:", 0) == 0) pages.push_back(e.substr(8));
    return pages;
  }
  // Step 2 becomes an action whose work fails; step 1, with the failure outcome "Error", does
  // first.
  void FailAtStep2(std::function<StepResult(LambdaAction&)> first) {
    // Step 2 becomes a second LambdaAction sharing the same static work, so the lambda below tells
    // the two apart by StepId.
    scenario.Add(2, "B", kLambda);
    LambdaAction::failure = "Error";
    LambdaAction::work = [first](LambdaAction& a) -> StepResult {
      if (a.StepId == 2) throw std::logic_error("broken step");
      return first(a);
    };
  }
  // Substring match over every log line, so callers may pass only part of a message.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

struct FrameCase {
  const char* name;
  std::function<StepResult(LambdaAction&)> work;
  std::string failure;
  std::vector<std::string> pages;  // the pages the step's outcome reached
  // The outcome NamedOutcome() must report after the run, nullopt when the step named none.
  std::optional<std::string> named;
  std::string logged;  // a text the log holds, empty for none
};

// gtest prints a parameter through this, so failures show the case name instead of raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class StepFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(StepFrame, WorkResultRunsAtMostOneOutcome) {
  const FrameCase& c = GetParam();
  FrameWorld w;
  LambdaAction::work = c.work;
  LambdaAction::failure = c.failure;
  ASSERT_NO_THROW(w.factory.RunStep(1));
  EXPECT_EQ(w.Pages(), c.pages);
  ASSERT_NE(LambdaAction::last, nullptr);
  EXPECT_EQ(LambdaAction::last->NamedOutcome(), c.named);
  if (!c.logged.empty()) {
    EXPECT_TRUE(w.Logged(c.logged)) << c.logged;
  }
  EXPECT_TRUE(w.view.progressBuilt) << "the frame ran";
  // The page the outcome reached is current; without one, the action itself.
  ASSERT_NE(w.factory.CurrentStep(), nullptr);
  // With no page reached, the chain ended at the action, so the action itself stays current.
  if (c.pages.empty())
    EXPECT_EQ(w.factory.CurrentStep(), LambdaAction::last);
  else
    EXPECT_EQ(w.factory.CurrentStep()->Name, c.pages.back());
}

// The last argument names each generated test after FrameCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepFrame,
    testing::Values(FrameCase{"OutcomeNow",
                              [](LambdaAction&) { return StepResult::Outcome("Next"); },
                              "",
                              {"NextPage"},
                              "Next",
                              ""},
                    FrameCase{"NoOutcomeEndsTheChainAtTheStep",
                              [](LambdaAction&) { return StepResult::None(); },
                              "",
                              {},
                              std::nullopt,
                              ""},
                    FrameCase{"SecondOutcomeIgnored",
                              [](LambdaAction& a) {
                                // Naming "Other" first makes it the outcome; the returned "Next"
                                // is then ignored and only logged.
                                a.NameOutcome("Other");
                                return StepResult::Outcome("Next");
                              },
                              "",
                              {"OtherPage"},
                              "Other",
                              "Step A: the outcome Next is ignored, Other was named first"},
                    FrameCase{
                        "ErrorBecomesTheFailureOutcome",
                        [](LambdaAction&) -> StepResult { throw std::runtime_error("no reply"); },
                        "Error",
                        {"ErrorPage"},
                        "Error",
                        "Step A failed: no reply"},
                    FrameCase{"UnknownOutcomeRunsStepZero",
                              [](LambdaAction&) { return StepResult::Outcome("Missing"); },
                              "",
                              {""},
                              "Missing",
                              ""}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// With no failure outcome declared, the work's exception leaves RunStep after being logged, and no
// step is left current.
TEST(StepFrame, ErrorWithoutFailureOutcomeReachesTheEntryPointLogged) {
  FrameWorld w;
  LambdaAction::work = [](LambdaAction&) -> StepResult { throw std::runtime_error("no reply"); };
  EXPECT_THROW(w.factory.RunStep(1), std::runtime_error);
  EXPECT_TRUE(w.Logged("Step A failed: no reply"));
  EXPECT_EQ(w.factory.CurrentStep(), nullptr);
}

// A service the wiring left out never answers as if it had: the step fails, naming it.
TEST(StepFrame, AServiceNotWiredFailsTheStepNamingIt) {
  // Each pair is a call into a service left unwired and the name the failure message must contain.
  const std::pair<std::function<void(StepServices&)>, std::string> calls[] = {
      {[](StepServices& s) { s.pickers.saveFile(nullptr, "", ""); }, "the save dialog"},
      {[](StepServices& s) { s.pickers.folder(nullptr, ""); }, "the folder dialog"},
      {[](StepServices& s) { s.pc.renewLease("{0}"); }, "the PC's lease renewal"},
      {[](StepServices& s) { s.pc.internetByName(); }, "the Internet check from the PC"},
  };
  for (const auto& [call, name] : calls) {
    FrameWorld w;
    LambdaAction::failure = "Error";
    // Capturing call by reference is sound here because RunStep finishes within the same loop
    // iteration.
    LambdaAction::work = [&call](LambdaAction& a) {
      call(a.Services());
      return StepResult::Outcome("Next");
    };
    w.factory.RunStep(1);
    EXPECT_EQ(w.Pages(), std::vector<std::string>{"ErrorPage"}) << name;
    // Expected form: "Step A failed: " + service name + " is not set up", and the failure outcome
    // "Error" leads to ErrorPage.
    EXPECT_TRUE(w.Logged("Step A failed: " + name + " is not set up")) << name;
  }
}

// Step 1 names "Next", the chain reaches step 2, and step 2 throws; the logic_error passes out of
// RunStep unchanged instead of becoming step 1's "Error" outcome.
TEST(StepFrame, ErrorOfTheChainAfterTheOutcomeIsNotTheStepsFailure) {
  FrameWorld w;
  w.FailAtStep2([](LambdaAction& a) {
    a.NameOutcome("Next");
    return StepResult::None();
  });
  EXPECT_THROW(w.factory.RunStep(1), std::logic_error);
  // Step 2 is not a page either, so no page at all was shown.
  EXPECT_TRUE(w.Pages().empty()) << "step 1 did not turn step 2's error into its own failure";
}

// Later: the step waits with the progress panel up until a handler names the outcome; an error
// in a handler becomes the failure outcome or, without one, is shown; nothing escapes it.
TEST(StepFrame, HandlerNamesTheOutcomeLater) {
  FrameWorld w;
  // Later() leaves the outcome open: no page, the progress panel busy, and AwaitsOutcome true
  // until a handler names one.
  LambdaAction::work = [](LambdaAction&) { return StepResult::Later(); };
  w.factory.RunStep(1);
  LambdaAction* step = LambdaAction::last;
  EXPECT_TRUE(step->AwaitsOutcome());
  EXPECT_TRUE(w.Pages().empty());
  EXPECT_TRUE(w.view.busy);
  // Naming inside a handler follows the outcome at once, so NextPage is shown before HandleEvent
  // returns.
  step->HandleEvent([step] { step->NameOutcome("Next"); });
  EXPECT_FALSE(step->AwaitsOutcome());
  EXPECT_EQ(w.Pages(), std::vector<std::string>{"NextPage"});
  // A step whose outcome is already named ignores a further one and only logs it.
  step->HandleEvent([step] { step->NameOutcome("Other"); });
  EXPECT_EQ(w.Pages(), std::vector<std::string>{"NextPage"}) << "a late second outcome is ignored";
  EXPECT_TRUE(w.Logged("the outcome Other is ignored"));
}

TEST(StepFrame, HandlerErrorsNeverEscape) {
  struct Case {
    std::string failure;
    std::vector<std::string> pages;
    std::vector<QString> shown;
  };
  // With failure "Error", the handler's exception leads to ErrorPage and no message; with no
  // failure outcome, no page is shown and the exception's text goes to the message box instead.
  // Both cases log the failure.
  for (const Case& c : {Case{"Error", {"ErrorPage"}, {}}, Case{"", {}, {"session lost"}}}) {
    FrameWorld w;
    LambdaAction::work = [](LambdaAction&) { return StepResult::Later(); };
    LambdaAction::failure = c.failure;
    w.factory.RunStep(1);
    LambdaAction* step = LambdaAction::last;
    EXPECT_NO_THROW(step->HandleEvent([] { throw std::runtime_error("session lost"); }));
    EXPECT_EQ(w.Pages(), c.pages) << c.failure;
    EXPECT_EQ(w.messages.shown, c.shown) << c.failure;
    EXPECT_TRUE(w.Logged("Step A failed: session lost"));
  }
}

// The frame sets the gauge the action declares (0 leaves it), then, in service mode, skips the
// work of an action that does not say it runs there: no outcome, the chain ends at the action.
TEST(StepFrame, GaugeFromTheActionAndTheWorkSkippedInServiceMode) {
  // gaugeMax is what the view's gauge must end at; in the last case gaugeSeconds 0 leaves the
  // gauge untouched, so it keeps 100.
  struct Case {
    bool serviceMode, runsThere;
    int gaugeSeconds;
    bool worked;
    int gaugeMax;
  };
  for (const Case& c : {Case{false, false, 42, true, 42}, Case{true, false, 42, false, 42},
                        Case{true, true, 42, true, 42}, Case{false, false, 0, true, 100}}) {
    const std::string name = "service " + std::to_string(c.serviceMode) + ", runs there " +
                             std::to_string(c.runsThere) + ", gauge " +
                             std::to_string(c.gaugeSeconds);
    // Declared before w, so the setup it owns outlives the world that points at it through
    // services.setup.
    EngineFixture engine;
    FrameWorld w;
    // The frame reads ServiceMode from this setup to decide whether to skip the work.
    w.services.setup = &engine.MakeSetup();
    w.services.setup->ServiceMode = c.serviceMode;
    LambdaAction::gaugeSeconds = c.gaugeSeconds;
    LambdaAction::runsInServiceMode = c.runsThere;
    bool worked = false;
    LambdaAction::work = [&worked](LambdaAction&) {
      worked = true;
      return StepResult::Outcome("Next");
    };
    ASSERT_NO_THROW(w.factory.RunStep(1)) << name;
    EXPECT_EQ(worked, c.worked) << name;
    EXPECT_EQ(w.Pages(),
              c.worked ? std::vector<std::string>{"NextPage"} : std::vector<std::string>{})
        << name;
    // The progress frame is built even when the work is skipped.
    EXPECT_TRUE(w.view.progressBuilt) << name;
    EXPECT_EQ(w.view.gaugeMax, c.gaugeMax) << name;
  }
}

TEST(StepFrame, HandlerOutcomeChainErrorIsShownNotThrown) {
  FrameWorld w;
  // Step 1's work waits; once a handler names "Next", the chain reaches step 2, which throws.
  w.FailAtStep2([](LambdaAction&) { return StepResult::Later(); });
  w.factory.RunStep(1);
  LambdaAction* step = LambdaAction::last;
  EXPECT_NO_THROW(step->HandleEvent([step] { step->NameOutcome("Next"); }));
  // The chain's error is shown by its what() text instead of leaving HandleEvent, and step 1 keeps
  // "Next" as its named outcome.
  EXPECT_EQ(w.messages.shown, std::vector<QString>{"broken step"});
  EXPECT_EQ(step->NamedOutcome(), "Next");
}

}  // namespace
