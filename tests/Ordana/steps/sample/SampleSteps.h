#pragma once
// The sample step family: the shape a new step copies, one class per base. Each comment says what
// to take from it; the family's table and its place in a test are in SampleSteps.cpp.

#include <string>

#include "Ordana/engine/StepFamily.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/base/DecisionStep.h"

class QCheckBox;
class QLineEdit;

// A decision: one rule over the wizard state, the outcome named at once. Copy the whole class;
// a decision that needs a store reads it from stores, never from a session.
class TSampleIsNeedSsid : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};

// An action over Kestrum: open by policy, send the model's lines by key with their values, decide
// from the last reply, name an outcome. The exit command, the disconnect and the reply logging
// are the base's, on every path.
class TSampleSetSsid : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 40; }
  // A value the console refuses (CommandValueError) ends here, logged by the frame.
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};

// An action over the blocking session: a list of lines, each with its own failure policy, sent
// whole once begun.
class TSampleSaveSettings : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 20; }
  int TimeOutMs() const override { return 5000; }
  StepResult Work() override;
};

// A page: Build(inner) with the builders, the state written back in Apply. The controls are
// public so a test reaches them from the step the factory made.
class TStepSampleSsid : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edSsid = nullptr;
  QCheckBox* cbSaveFile = nullptr;

 protected:
  void Build(QWidget* inner) override;
};

// The four as a table; a test puts it in place with StepRig::UseStandIns.
extern const StepFamily kSampleSteps;
