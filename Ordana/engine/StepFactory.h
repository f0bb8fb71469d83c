#pragma once
// RunStep, the one routine that runs the scenario: it learns a step's type code,
// constructs the class registered for it and runs it. Actions run the next step
// from inside their own Execute(), so a chain of actions runs nested until it
// reaches a page.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Ordana/engine/StepFamily.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/StepTypeTable.h"

class TStep;

// A family table that names a class the type table does not know, or a class that another row
// registered already.
class StepTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StepFactory {
 public:
  // A chain nested deeper than this is a loop in the scenario; it is stopped
  // with an error instead of running the stack out.
  static constexpr int kMaxChainDepth = 200;

  explicit StepFactory(StepServices& services);
  ~StepFactory();

  // Registers each row of a family for the type code whose row names its class. The whole
  // family is refused (StepTableError) when one row names a class that the type table does not
  // know or that is registered already. Codes nobody registered end the chain with a log entry.
  void Register(const StepFamily& family);
  // Registers every family linked into the program.
  void RegisterLinkedFamilies();
  // Puts a stand-in in the place of a class, registered or not (tests' doubles).
  void Substitute(std::string_view className, StepCreator create);
  bool IsRegistered(uint16_t code) const;
  // The type code whose row names the class; nullopt for a class the type table does not know.
  static std::optional<uint16_t> CodeOfClass(std::string_view className);

  void RunStep(int32_t stepId);

  // The step the last chain reached: the page on the screen, or the action that ended the chain.
  TStep* CurrentStep() const { return current_; }
  void SetCurrentStep(TStep* step) {
    current_ = step;
    ++stepsMadeCurrent_;
  }
  bool BrowserUsed() const { return browserUsed_; }

 private:
  StepServices& svc_;
  std::array<StepCreator, kStepTypeCount> creators_;
  std::array<std::string_view, kStepTypeCount> families_;  // the family that registered each code
  std::vector<std::unique_ptr<TStep>> steps_;              // kept until the program ends
  TStep* current_ = nullptr;
  uint64_t stepsMadeCurrent_ = 0;  // counts the steps made current, to see nested ones
  bool browserUsed_ = false;
  int depth_ = 0;
};
