#include "TSAManualCeckLoginPass.h"

std::string TSAManualCeckLoginPass::Decide(TSetup&) { return "AlgoritmManualIsNeedNAT"; }
