/*
 * Always continues to the manual NAT decision, whatever the state.
 */
#include "Ordana/steps/router/TSAManualCeckLoginPass.h"

std::string TSAManualCeckLoginPass::Decide(TSetup&, const DecisionStores&) const {
  return "AlgoritmManualIsNeedNAT";
}
