#include "Ordana/steps/router/TSAManualCeckLoginPass.h"

std::string TSAManualCeckLoginPass::Decide(TSetup&) { return "AlgoritmManualIsNeedNAT"; }
