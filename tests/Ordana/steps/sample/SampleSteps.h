#pragma once
// The sample step family: the shape a new step copies, one class per base, each its own header
// and source saying what to take from it (TSampleIsNeedSsid, TSampleSetSsid, TSampleSaveSettings,
// TStepSampleSsid). Its table stands in for planned types and only its test puts it in place
// (SampleSteps.cpp).

#include "Ordana/engine/StepFamily.h"

// The four as a table; a test puts it in place with StepRig::UseStandIns.
extern const StepFamily kSampleSteps;
