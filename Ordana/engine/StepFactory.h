#pragma once
// RunStep, the one routine that runs the scenario: it learns a step's type code,
// constructs the class registered for it and runs it. Actions run the next step
// from inside their own Execute(), so a chain of actions runs nested until it
// reaches a page.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "StepServices.h"
#include "StepTypeTable.h"

class TStep;

using StepCreator = std::function<std::unique_ptr<TStep>(StepServices&, int32_t stepId)>;

class StepFactory {
 public:
  // A chain nested deeper than this is a loop in the scenario; it is stopped
  // with an error instead of running the stack out.
  static constexpr int kMaxChainDepth = 200;

  explicit StepFactory(StepServices& services);
  ~StepFactory();

  // Each step class registers itself for its type code when its subsystem is
  // built in; codes nobody registered end the chain with a log entry.
  void Register(uint16_t code, StepCreator create);
  bool IsRegistered(uint16_t code) const;

  void RunStep(int32_t stepId);

  TStep* CurrentStep() const { return current_; }
  void SetCurrentStep(TStep* step) { current_ = step; }
  bool BrowserUsed() const { return browserUsed_; }

 private:
  StepServices& svc_;
  std::array<StepCreator, kStepTypeCount> creators_;
  std::vector<std::unique_ptr<TStep>> steps_;  // kept until the program ends
  TStep* current_ = nullptr;
  bool browserUsed_ = false;
  int depth_ = 0;
};
