/*
 * Manual mode always goes on with "Next". Otherwise the step names "CheckPVC2" as soon as one
 * group has a nonzero PvcType and two or more ports, and "Next" when none does.
 */
#include "Ordana/steps/router/TSACheckPVC.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

std::string TSACheckPVC::Decide(TSetup& state, const DecisionStores& stores) const {
  if (state.ManualMode) return "Next";
  for (const auto& group : stores.Providers().Groups)
    if (group->PvcType != 0 && group->Ports.size() > 1) return "CheckPVC2";
  return "Next";
}
