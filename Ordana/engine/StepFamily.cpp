#include "Ordana/engine/StepFamily.h"

namespace {

std::vector<const StepFamily*>& Families() {
  static std::vector<const StepFamily*> families;
  return families;
}

}  // namespace

StepFamilyRegistration::StepFamilyRegistration(const StepFamily& family) {
  Families().push_back(&family);
}

const std::vector<const StepFamily*>& RegisteredStepFamilies() { return Families(); }
