#pragma once
// Where each end-to-end test records the names of the steps its wizards ran
// (<suite>-<test>.steps, "/" of a parametrised name as "_"): the check that every step type of
// the sample scenario is reached by a walk reads them there.

#include <string>

#include "tests/BuildPaths.h"

inline std::string E2eWalkRecordFolder() {
  return std::string(build_paths::kBinaryDir) + "/e2e-walks";
}
