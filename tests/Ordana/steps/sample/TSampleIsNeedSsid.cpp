#include "tests/Ordana/steps/sample/TSampleIsNeedSsid.h"

#include "Ordana/engine/TSetup.h"

// A network name already chosen (a second run, a preset) needs no page.
std::string TSampleIsNeedSsid::Decide(TSetup& state, const DecisionStores&) const {
  return state.WlanSsid.empty() ? "AskSsid" : "Next";
}
