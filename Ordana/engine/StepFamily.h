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
//
// A family with stores of its own (files and lists that live for the whole run) names their
// maker as the table's third part; the program's build runs it once (MakeLinkedFamilyStores) and
// its steps reach the stores through TStep::FamilyStoresOf<...>() (FamilyStores.h):
//
//     const StepFamily kPowerlineSteps{"powerline", {}, CreatePowerlineStores};

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/engine/FamilyStores.h"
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

// Makes a family's stores from the wizard state and the device layer the services carry; an
// error (a store file that cannot be used) ends the program's build.
using FamilyStoreMaker = std::function<std::unique_ptr<FamilyStores>(StepServices&)>;

struct StepFamily {
  std::string_view name;
  std::vector<StepRow> rows;
  FamilyStoreMaker makeStores = {};  // empty: the family keeps no stores
};

// Adds a family to the program's families during static initialisation. A family's objects are
// linked whole (see routelynx_add_step_family), so the linker keeps this object.
class StepFamilyRegistration {
 public:
  explicit StepFamilyRegistration(const StepFamily& family);
};

// Every family registered in this program, in the order of their static initialisation.
const std::vector<const StepFamily*>& RegisteredStepFamilies();

// Runs the store maker of each family that has one, in the families' order, and keeps what it
// makes in services.familyStores under the family's name. A maker's error passes on; the stores
// made before it stay kept. A maker must not rely on another family's stores.
void MakeFamilyStores(const std::vector<const StepFamily*>& families, StepServices& services);
// The same over every registered family.
void MakeLinkedFamilyStores(StepServices& services);
