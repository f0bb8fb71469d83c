/*
 * Tests the step machinery against the fake world from FakeStepWorld.h: the static step type
 * table, the factory that registers step families by class name and runs numbered scenario steps,
 * and the TStep title and transition helpers. Each test builds a fresh StepWorld and describes
 * steps with scenario.Add and their transitions. Action steps get their results from
 * ScriptedAction::outcomes. The test then calls RunStep and inspects the current step, the log and
 * the fake view's counters.
 */
#include <gtest/gtest.h>

#include "tests/Ordana/engine/FakeStepWorld.h"
#include "Ordana/engine/TStepAlgoritmExit.h"

namespace step_factory_test {

namespace {

// Row indices into StepTypeTable, used as the type code of each scenario step.
constexpr uint16_t kHtml = 0, kText = 1, kExit = 3, kProgress = 6, kAction = 10;

// Rows 6 and 8 are the dead-end rows with StepKind::None. The quadratic loop asserts that no two
// rows share a typeName, and on failure it reports both indices.
TEST(StepTypeTable, NamesAndKinds) {
  const auto& t = StepTypeTable();
  EXPECT_EQ(t[0].typeName, "html");
  EXPECT_EQ(t[0].className, "TStepWeb");
  EXPECT_EQ(t[216].typeName, "vog_sip_play_dial rules");
  EXPECT_EQ(t[274].className, "TETH_SA_SET_LAN_IP");
  EXPECT_EQ(t[6].kind, StepKind::None);
  EXPECT_EQ(t[8].kind, StepKind::None);
  EXPECT_EQ(t[7].next, NextRule::ProviderForm);
  EXPECT_EQ(t[77].next, NextRule::ListSelection);
  // These sixteen codes must carry UpdateNextButton; the loop does not check that other rows lack
  // it.
  for (uint16_t code : {4, 56, 78, 86, 87, 151, 152, 157, 160, 177, 179, 198, 202, 203, 236, 264})
    EXPECT_EQ(t[code].next, NextRule::UpdateNextButton);
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t j = i + 1; j < t.size(); ++j)
      ASSERT_NE(t[i].typeName, t[j].typeName) << i << " " << j;
}

// The default world registers the html and action rows but not the exit row, so tests that need
// TStepAlgoritmExit register it themselves. CodeOfClass maps a class name back to its row code and
// yields nullopt for the empty name carried by rows with no class.
TEST(StepFactory, FamilyRowsFindTheirCodeByClassName) {
  StepWorld w;
  EXPECT_TRUE(w.factory.IsRegistered(kHtml));
  EXPECT_TRUE(w.factory.IsRegistered(kAction)) << "TSADeviceSetup runs algoritm_device_setup";
  EXPECT_FALSE(w.factory.IsRegistered(kExit));
  EXPECT_EQ(StepFactory::CodeOfClass("TETH_SA_SET_LAN_IP"), 274);
  EXPECT_EQ(StepFactory::CodeOfClass(""), std::nullopt) << "the dead-end rows have no class";
}

// A table naming an unknown class or one that is already registered is refused whole, with the
// family and the class named.
TEST(StepFactory, UnknownOrDoubledClassesAreRefused) {
  // message is the exact what() text expected from StepTableError.
  struct Case {
    StepFamily family;
    std::string message;
  };
  // The cases are an unknown class next to a valid row, a class the world's own "test" family
  // already holds, and the same row twice in one table. Two cases include TStepAlgoritmExit, so
  // the IsRegistered(kExit) check shows that even a valid row of a refused table is not kept.
  const std::vector<Case> cases = {
      {{"router", {STEP_ROW(TStepAlgoritmExit), {"TStepNoSuchPage", CreatorOf<RecordingPage>()}}},
       "Step family \"router\": no step type is run by the class TStepNoSuchPage"},
      {{"voip", {{"TStepText", CreatorOf<RecordingPage>()}}},
       "Step family \"voip\": the class TStepText is registered already by the family \"test\""},
      {{"router", {STEP_ROW(TStepAlgoritmExit), STEP_ROW(TStepAlgoritmExit)}},
       "Step family \"router\": the class TStepAlgoritmExit is registered already by the family "
       "\"router\""},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps one refused table from affecting the next.
    StepWorld w;
    try {
      w.factory.Register(c.family);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const StepTableError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_FALSE(w.factory.IsRegistered(kExit)) << "nothing of a refused family is registered";
  }
}

// Three actions follow kTransNone transitions into page P; each scripted outcome names the caption
// to follow. navBuilds of 1 shows navigation is built once, for the page only, not for each
// action.
TEST(StepFactory, ChainOfActionsLeavesThePageOnTheScreenCurrent) {
  StepWorld w;
  w.scenario.Add(1, "A", kAction).trans = {FakeScenario::Button("Next", 2, kTransNone)};
  w.scenario.Add(2, "B", kAction).trans = {FakeScenario::Button("Yes", 3, kTransNone)};
  w.scenario.Add(3, "C", kAction).trans = {FakeScenario::Button("Next", 4, kTransNone)};
  w.scenario.Add(4, "P", kHtml).trans = {FakeScenario::Button("NEXT", 1)};
  // Keys are step numbers and values are captions; FindTransition matches them case-sensitively,
  // so "Yes" must equal B's caption exactly.
  ScriptedAction::outcomes = {{1, "Next"}, {2, "Yes"}, {3, "Next"}};

  w.factory.RunStep(1);

  ASSERT_NE(w.factory.CurrentStep(), nullptr);
  EXPECT_EQ(w.factory.CurrentStep()->Name, "P");
  // Inside each action, right after its outcome ran, the page the chain reached was current.
  EXPECT_EQ(ScriptedAction::currentAfterOutcome[3]->Name, "P");
  EXPECT_EQ(ScriptedAction::currentAfterOutcome[2]->Name, "P");
  EXPECT_EQ(ScriptedAction::currentAfterOutcome[1]->Name, "P");
  EXPECT_EQ(w.view.navBuilds, 1);
  EXPECT_EQ(w.view.titles[TitleLine::MSName], "P");
  EXPECT_FALSE(w.view.busy) << "the chain reached a page: normal cursor";
  // Every step logged once, in chain order.
  EXPECT_EQ(w.log, (std::vector<std::string>{"Step:  A", "Step:  B", "Step:  C", "Step:  P"}));
}

// B has no scripted outcome and no transitions, so the chain stops on it and it stays current.
TEST(StepFactory, ChainEndingOnAnActionLeavesThatActionCurrent) {
  StepWorld w;
  w.scenario.Add(1, "A", kAction).trans = {FakeScenario::Button("Next", 2, kTransNone)};
  w.scenario.Add(2, "B", kAction);
  ScriptedAction::outcomes = {{1, "Next"}};

  w.factory.RunStep(1);

  ASSERT_NE(w.factory.CurrentStep(), nullptr);
  EXPECT_EQ(w.factory.CurrentStep()->Name, "B");
}

TEST(StepFactory, PageResetsCursorAndHidesCover) {
  StepWorld w;
  w.scenario.Add(4, "P", kHtml);
  // busy is set first so the test shows that reaching a page clears it.
  w.view.busy = true;
  w.factory.RunStep(4);
  EXPECT_FALSE(w.view.busy);
  EXPECT_EQ(w.view.coverHides, 1);
  EXPECT_EQ(w.factory.CurrentStep()->Name, "P");
}

// With exitFlag set, RunStep returns before loading anything from the scenario, so loads stays 0
// and no step becomes current.
TEST(StepFactory, ExitFlagStopsEverything) {
  StepWorld w;
  w.scenario.Add(4, "P", kHtml);
  w.services.exitFlag = true;
  w.factory.RunStep(4);
  EXPECT_EQ(w.factory.CurrentStep(), nullptr);
  EXPECT_EQ(w.scenario.loads, 0);
  EXPECT_EQ(w.view.coverHides, 0);
}

// The exit step's own Next transition to P is never followed. It sets exitFlag, calls requestEnd,
// closes the view once and sets the closing title.
TEST(StepFactory, ExitActionSetsExitFlagAndEndsTheChain) {
  StepWorld w;
  w.factory.Register(StepFamily{"shell", {STEP_ROW(TStepAlgoritmExit)}});
  bool endRequested = false;
  w.services.requestEnd = [&] { endRequested = true; };
  w.scenario.Add(1, "A", kAction).trans = {FakeScenario::Button("Done", 9, kTransNone)};
  w.scenario.Add(9, "Exit", kExit).trans = {FakeScenario::Button("Next", 4, kTransNone)};
  w.scenario.Add(4, "P", kHtml);
  ScriptedAction::outcomes = {{1, "Done"}};
  w.factory.RunStep(1);
  EXPECT_TRUE(w.services.exitFlag);
  EXPECT_TRUE(endRequested);
  EXPECT_EQ(w.view.closes, 1);
  EXPECT_EQ(w.view.titles[TitleLine::MSName], "Завершение работы программы");
  // Later RunStep calls do nothing.
  w.factory.RunStep(4);
  EXPECT_EQ(w.view.navBuilds, 0);
}

// The throw comes from step 2, after step 1 already moved the chain on. A failure mid-chain still
// leaves the page that was current before RunStep, not A or B.
TEST(StepFactory, ErrorInsideChainKeepsCurrentStepAndPagesBuiltBefore) {
  StepWorld w;
  w.scenario.Add(4, "P", kHtml);
  w.factory.RunStep(4);
  TStep* page = w.factory.CurrentStep();
  w.scenario.Add(1, "A", kAction).trans = {FakeScenario::Button("Next", 2, kTransNone)};
  w.scenario.Add(2, "B", kAction);
  ScriptedAction::outcomes = {{1, "Next"}, {2, "throw"}};
  EXPECT_THROW(w.factory.RunStep(1), std::runtime_error);
  EXPECT_EQ(w.factory.CurrentStep(), page);
  EXPECT_EQ(page->Name, "P");
}

// Code 6 is a dead-end row and code 250 is a row whose class no family registered; neither
// replaces the current page. The last log line names the unregistered class.
TEST(StepFactory, DeadEndAndUnregisteredCodesKeepTheCurrentStep) {
  StepWorld w;
  w.scenario.Add(4, "P", kHtml);
  w.scenario.Add(5, "Progress", kProgress);
  w.scenario.Add(6, "Later", 250);  // a class of a later subsystem
  w.factory.RunStep(4);
  TStep* page = w.factory.CurrentStep();
  w.factory.RunStep(5);
  EXPECT_EQ(w.factory.CurrentStep(), page);
  w.factory.RunStep(6);
  EXPECT_EQ(w.factory.CurrentStep(), page);
  ASSERT_FALSE(w.log.empty());
  EXPECT_NE(w.log.back().find("TNEW_A_CHECK_WIFI_ADAPTERS"), std::string::npos) << w.log.back();
}

// A number the scenario lacks still yields a step: an html-type step with no transitions.
TEST(StepFactory, UnknownStepIsAnEmptyHtmlPage) {
  StepWorld w;
  w.factory.RunStep(12345);
  ASSERT_NE(w.factory.CurrentStep(), nullptr);
  EXPECT_EQ(w.factory.CurrentStep()->TypeCode, 0);
  EXPECT_TRUE(w.factory.CurrentStep()->Trans.Items.empty());
}

// Only a change from html to another type resets the browser; html to html and text to text do
// not.
TEST(StepFactory, BrowserResetOnlyWhenLeavingHtml) {
  StepWorld w;
  w.scenario.Add(1, "H1", kHtml);
  w.scenario.Add(2, "H2", kHtml);
  w.scenario.Add(3, "T", kText);
  w.factory.RunStep(1);
  w.factory.RunStep(2);
  EXPECT_EQ(w.view.browserResets, 0);
  w.factory.RunStep(3);
  EXPECT_EQ(w.view.browserResets, 1);
  w.factory.RunStep(3);
  EXPECT_EQ(w.view.browserResets, 1);
}

// A and B lead to each other, so RunStep detects the repeat, throws runtime_error, logs a line
// containing "loop" and leaves no current step.
TEST(StepFactory, ScenarioLoopStopsWithAnError) {
  StepWorld w;
  w.scenario.Add(1, "A", kAction).trans = {FakeScenario::Button("Next", 2, kTransNone)};
  w.scenario.Add(2, "B", kAction).trans = {FakeScenario::Button("Next", 1, kTransNone)};
  ScriptedAction::outcomes = {{1, "Next"}, {2, "Next"}};
  EXPECT_THROW(w.factory.RunStep(1), std::runtime_error);
  EXPECT_EQ(w.factory.CurrentStep(), nullptr);
  EXPECT_NE(w.log.back().find("loop"), std::string::npos);
  // The factory is usable again afterwards.
  w.scenario.Add(4, "P", kHtml);
  w.factory.RunStep(4);
  EXPECT_EQ(w.factory.CurrentStep()->Name, "P");
}

// The three classes are replaced by RecordingPage so the pages can be inspected. Row 77 has the
// ListSelection rule and starts with Next disabled. Row 4 has the UpdateNextButton rule and calls
// updateNext once.
TEST(StepFactory, NextRules) {
  StepWorld w;
  for (std::string_view name : {"TStepProviderSIP", "TStepLoginPassword", "TStepMenu"})
    w.factory.Substitute(name, CreatorOf<RecordingPage>());
  w.scenario.Add(1, "SipProviders", 77);
  w.scenario.Add(2, "Login", 4);
  w.factory.RunStep(1);
  EXPECT_FALSE(w.view.nextEnabled) << "no provider selected";
  w.factory.RunStep(2);
  EXPECT_EQ(static_cast<RecordingPage*>(w.factory.CurrentStep())->updateNextCalls, 1);
}

// With duplicate captions the first item wins; 0 means no match.
TEST(TStep, FindTransitionIsCaseSensitiveAndFirstWins) {
  StepWorld w;
  RecordingPage p(w.services, 1);
  p.Trans.Items = {FakeScenario::Button("Next", 5), FakeScenario::Button("Next", 6)};
  EXPECT_EQ(p.FindTransition("Next"), 5);
  EXPECT_EQ(p.FindTransition("next"), 0);
}

// Re-running the step just logged adds no line, but a different step in between makes the next run
// log again.
TEST(TStep, StepLineLoggedOnceWhenRepeated) {
  StepWorld w;
  w.scenario.Add(1, "A", kHtml);
  w.scenario.Add(2, "B", kHtml);
  w.factory.RunStep(1);  // probe and page: one line
  w.factory.RunStep(1);
  w.factory.RunStep(2);
  w.factory.RunStep(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"Step:  A", "Step:  B", "Step:  A"}));
}

// Only the first [ERR_WORD] is replaced. An unknown key becomes the empty string titleValue
// returns, which is why "x  y" has two spaces. SetSubTitle drops [ERR_WORD] instead of asking
// titleValue.
TEST(TStep, TitlePlaceholders) {
  StepWorld w;
  w.services.titleValue = [](const QString& key, bool) {
    return key == "ERR_WORD" ? QString("E") : QString();
  };
  RecordingPage p(w.services, 1);
  p.SetStepTitle("a [ERR_WORD] b [ERR_WORD] c");
  EXPECT_EQ(w.view.titles[TitleLine::StepName], "a E b [ERR_WORD] c");
  p.SetStepTitle("x [UNKNOWN] y");
  EXPECT_EQ(w.view.titles[TitleLine::StepName], "x  y");
  p.SetSubTitle("[ERR_WORD]!");
  EXPECT_EQ(w.view.titles[TitleLine::MSName], "!") << "the sub-title knows only DeviceName";
}

// Without a device, a text that is only [LX_VER] becomes a version line, other text gets the bare
// version, and the window title ends in " -". An empty text leaves MasterName empty and drops the
// dash. With a device name, empty text gets a default prefix and other text is followed by a space
// and the name. An empty QString counts as no device.
TEST(TStep, MasterTitle) {
  StepWorld w;
  RecordingPage p(w.services, 1);
  p.SetMasterTitle("[LX_VER]");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "версия 1.4.18");
  EXPECT_EQ(w.view.titles[TitleLine::Title], "Orvek Routelynx -");
  p.SetMasterTitle("x[LX_VER]y");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "xy1.4.18");
  p.SetMasterTitle("");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "") << "no device: unchanged";
  EXPECT_EQ(w.view.titles[TitleLine::Title], "Orvek Routelynx");
  std::optional<QString> device = QString("R-1");
  w.services.deviceOfficialName2 = [&] { return device; };
  p.SetMasterTitle("");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "Настройка R-1");
  p.SetMasterTitle("Мастер");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "Мастер R-1");
  device = QString();
  p.SetMasterTitle("Мастер");
  EXPECT_EQ(w.view.titles[TitleLine::MasterName], "версия 1.4.18");
}

// An action step with an empty subTitle fires actionStarting once, gets a default step title,
// starts the gauge timer and sets progress to 2.
TEST(TStepAlgoritm, DefaultStepTitleAndProgress) {
  StepWorld w;
  int starts = 0;
  w.services.actionStarting = [&] { ++starts; };
  w.scenario.Add(1, "A", kAction).subTitle = "";
  w.factory.RunStep(1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(w.view.titles[TitleLine::StepName], "Сбор сведений");
  EXPECT_TRUE(w.view.gaugeTimer);
  EXPECT_EQ(w.view.gaugeProgress, 2);
}

}  // namespace

}  // namespace step_factory_test
