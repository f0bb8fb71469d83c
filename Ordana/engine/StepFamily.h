#pragma once
// The step classes of one subsystem as one table, a row per class, named by the class name
// that the type table gives its step type. A family file holds its table and registers it:
//
//     const StepFamily kShellSteps{"shell", {
//         STEP_ROW(TStepWeb),
//         STEP_ROW(TStepText),
//     }};
//     const StepFamilyRegistration kRegistered(kShellSteps);
//
// The step factory finds each row's type code by its class name (StepFactory::Register), so a
// new step class is its own header and source plus one row, and no code number is written twice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/engine/TStep.h"

using StepCreator = std::function<std::unique_ptr<TStep>(StepServices&, int32_t stepId)>;

struct StepRow {
  std::string_view className;  // as the type table spells it
  StepCreator create;
};

template <class Step>
StepCreator CreatorOf() {
  return [](StepServices& services, int32_t stepId) -> std::unique_ptr<TStep> {
    return std::make_unique<Step>(services, stepId);
  };
}

#define STEP_ROW(Class) \
  StepRow { #Class, CreatorOf < Class>() }

struct StepFamily {
  std::string_view name;
  std::vector<StepRow> rows;
};

// Adds a family to the program's families during static initialisation. A family's objects are
// linked whole (see routelynx_add_step_family), so the linker keeps this object.
class StepFamilyRegistration {
 public:
  explicit StepFamilyRegistration(const StepFamily& family);
};

// Every family registered in this program, in the order of their static initialisation.
const std::vector<const StepFamily*>& RegisteredStepFamilies();
