/*
 * An in-memory scenario, a main window, a message box and two scripted actions for the step tests,
 * each recording what the steps do to it. StepWorld puts the fakes into one StepServices, clears
 * the actions' static scripts and registers a test family with a StepFactory. A test then adds
 * steps with FakeScenario::Add, sets the static scripts of ScriptedAction or LambdaAction, and
 * runs steps through the factory. The steps read their data through LoadStep, and the test checks
 * the view's fields and events, the messages and the log.
 */
#pragma once
// A scenario in memory and a main window that records what the steps do to it,
// for the tests of the step classes and the step factory.

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/IScenarioReader.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/TStepAlgoritm.h"

// One step as the scenario holds it; LoadStep copies every field onto the TStep, and trans
// replaces the step's transitions whole.
struct FakeStepRecord {
  std::string name;
  uint16_t typeCode = 0;
  QString master, subTitle, stepTitle;
  std::string fileName;
  std::vector<TTransList> trans;
};

class FakeScenario : public IScenarioReader {
 public:
  // Keyed by step id; loads counts every LoadStep call, including those for ids with no record.
  std::map<int32_t, FakeStepRecord> steps;
  int loads = 0;

  // operator[] makes the record or reuses one, so adding an id again replaces name, code and
  // subtitle but keeps its master, step title, file name and transitions; the subtitle starts as
  // the name, and the returned reference lets a test chain .trans = {...}.
  FakeStepRecord& Add(int32_t id, std::string name, uint16_t code) {
    FakeStepRecord& r = steps[id];
    r.name = std::move(name);
    r.typeCode = code;
    r.subTitle = QString::fromStdString(r.name);
    return r;
  }
  // The caption is the transition's name, so "Next" is captioned "Next"; the kind is kTransButton
  // unless given.
  static TTransList Button(std::string name, int32_t target, uint8_t kind = kTransButton) {
    TTransList t;
    t.NameTrans = std::move(name);
    t.TargetId = target;
    t.TransType = kind;
    t.Caption = QString::fromStdString(t.NameTrans);
    return t;
  }
  void LoadStep(TStep& step) override {
    ++loads;
    auto it = steps.find(step.StepId);
    // An unknown id leaves the step as it was, but the load is still counted.
    if (it == steps.end()) return;
    const FakeStepRecord& r = it->second;
    step.Name = r.name;
    step.TypeCode = r.typeCode;
    step.SetMasterTitle(r.master);
    step.SetSubTitle(r.subTitle);
    step.SetStepTitle(r.stepTitle);
    step.FileName = r.fileName;
    step.Trans.Items = r.trans;
  }
};

class FakeMainView : public IMainView {
 public:
  std::map<TitleLine, QString> titles;
  // Only MSName titles, button builds, button hides and transitions are recorded here; other calls
  // only set fields or counters.
  std::vector<std::string> events;  // what happened, in order
  int navBuilds = 0;
  bool progressBuilt = false;
  bool gaugeVisible = false;
  bool gaugeTimer = false;
  bool busy = false;
  int gaugeMax = 100, gaugeProgress = 0;
  std::vector<int> progressSeen;  // every progress set, in order
  bool nextEnabled = true;
  int browserResets = 0;
  int closes = 0;
  int coverHides = 0;

  void SetTitleLine(TitleLine line, const QString& text) override {
    titles[line] = text;
    if (line == TitleLine::MSName) events.push_back("title:" + text.toStdString());
  }
  QString TitleLineText(TitleLine line) const override {
    auto it = titles.find(line);
    return it == titles.end() ? QString() : it->second;
  }
  void BuildNavButtons(TStep& step) override {
    ++navBuilds;
    events.push_back("buttons:" + step.Name);
  }
  void HideNavButtons() override { events.push_back("hide-buttons"); }
  void SetNextButtonsEnabled(bool enabled) override { nextEnabled = enabled; }
  // The progress is set to 2 directly and not through SetGaugeProgress, so progressSeen does not
  // show it.
  void ShowProgressPanel() override {
    progressBuilt = true;
    gaugeVisible = true;
    gaugeProgress = 2;
  }
  // The gauge exists only once ShowProgressPanel has run, and it is never removed.
  bool GaugeExists() const override { return progressBuilt; }
  bool GaugeVisible() const override { return gaugeVisible; }
  int GaugeMax() const override { return gaugeMax; }
  void SetGaugeMax(int max) override { gaugeMax = max; }
  void SetGaugeProgress(int progress) override {
    gaugeProgress = progress;
    progressSeen.push_back(progress);
  }
  void SetPercentText(const QString&) override {}
  void SetGaugeTimerEnabled(bool enabled) override { gaugeTimer = enabled; }
  void SetBusyCursor(bool b) override { busy = b; }
  void HideCoverPanel() override { ++coverHides; }
  void ResetBrowser() override { ++browserResets; }
  void CloseMainWindow() override { ++closes; }
  void ShowTransitions(TStep&) override { events.push_back("transitions"); }
};

// A page that records its construction.
class RecordingPage : public TStep {
 public:
  using TStep::TStep;
  std::function<void(RecordingPage&)> onExecute;
  int updateNextCalls = 0;
  int selected = -1;
  // The test's onExecute runs after the base Execute, so it sees the step as Execute left it.
  void Execute() override {
    TStep::Execute();
    if (onExecute) onExecute(*this);
  }
  void UpdateNextButton() override { ++updateNextCalls; }
  // Gives -1 until a test sets selected.
  int SelectedListIndex() const override { return selected; }
};

// An action that names the outcome its script gives for its step id.
class ScriptedAction : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;
  // Static, so every instance shares these maps across a test; StepWorld clears them so one test's
  // script does not reach the next.
  static inline std::map<int32_t, std::string> outcomes;
  static inline std::map<int32_t, TStep*> currentAfterOutcome;

 protected:
  // With no script for the step id there is no outcome; "throw" fails the action; any other text
  // is named as the outcome. The factory's current step is then recorded, so a test can see what
  // naming an outcome did to it.
  StepResult Work() override {
    auto it = outcomes.find(StepId);
    if (it == outcomes.end()) return StepResult::None();
    if (it->second == "throw") throw std::runtime_error("action failed");
    NameOutcome(it->second);
    currentAfterOutcome[StepId] = Services().factory->CurrentStep();
    return StepResult::None();
  }
};

// An action whose work and failure outcome the test gives; its handlers are run by the test.
class LambdaAction : public TStepAlgoritm {
 public:
  using TStepAlgoritm::HandleEvent;
  using TStepAlgoritm::NameOutcome;
  using TStepAlgoritm::TStepAlgoritm;
  static inline std::function<StepResult(LambdaAction&)> work;
  // FailureOutcome gives this only for step id 1 and an empty string for every other step.
  static inline std::string failure;  // of step 1 only
  // Set by each Work call, so it points at the most recently worked action.
  static inline LambdaAction* last = nullptr;
  static inline int gaugeSeconds = 0;
  static inline bool runsInServiceMode = false;

 protected:
  StepResult Work() override {
    last = this;
    return work ? work(*this) : StepResult::None();
  }
  std::string FailureOutcome() const override { return StepId == 1 ? failure : std::string(); }
  int GaugeSeconds() const override { return gaugeSeconds; }
  bool RunsInServiceMode() const override { return runsInServiceMode; }
};

class RecordingMessageBox : public IMessageBox {
 public:
  std::vector<QString> shown;
  // The questions asked, each with its buttons' captions; every one is answered with answer.
  struct Question {
    QString text, ok, cancel;
  };
  std::vector<Question> asked;
  bool answer = false;
  void Show(const QString&, const QString& text) override { shown.push_back(text); }
  // The title and the two int arguments are ignored.
  bool Ask(const QString&, const QString& text, const QString& ok, const QString& cancel, int,
           int) override {
    asked.push_back({text, ok, cancel});
    return answer;
  }
};

// Members are built in declaration order, so services exists before factory is constructed with
// it; the constructor then fills services in.
struct StepWorld {
  FakeScenario scenario;
  FakeMainView view;
  RecordingMessageBox messages;
  StepServices services;
  std::vector<std::string> log;
  StepFactory factory{services};

  StepWorld() {
    services.view = &view;
    services.scenario = &scenario;
    services.messages = &messages;
    services.writeLog = [this](const std::string& s) { log.push_back(s); };
    // The actions' scripts are static and outlive each world, so they are reset here before any
    // step runs.
    ScriptedAction::outcomes.clear();
    ScriptedAction::currentAfterOutcome.clear();
    LambdaAction::work = nullptr;
    LambdaAction::failure.clear();
    LambdaAction::last = nullptr;
    LambdaAction::gaugeSeconds = 0;
    LambdaAction::runsInServiceMode = false;
    // Both page names make a RecordingPage; TSADeviceSetup makes a ScriptedAction and TSAIsNeedIP
    // makes a LambdaAction.
    factory.Register(StepFamily{"test",
                                {
                                    {"TStepWeb", CreatorOf<RecordingPage>()},
                                    {"TStepText", CreatorOf<RecordingPage>()},
                                    {"TSADeviceSetup", CreatorOf<ScriptedAction>()},
                                    {"TSAIsNeedIP", CreatorOf<LambdaAction>()},
                                }});
  }
};
