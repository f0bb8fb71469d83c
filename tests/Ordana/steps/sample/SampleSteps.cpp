// The sample family's table. A family of the wizard writes one row per class,
// STEP_ROW(TClassName), the class name being the one the type table gives its step type, and
// registers the table (StepFamilyRegistration) so that the program's factory finds it. The
// sample's classes have no step type of their own and must stay out of the wizard, so each row
// stands in for a type of a family not built yet, and only the sample's test puts them in place
// (StepRig::UseStandIns); the type table and the wizard's families stay as they are.

#include "tests/Ordana/steps/sample/SampleSteps.h"

#include "tests/Ordana/steps/sample/TSampleIsNeedSsid.h"
#include "tests/Ordana/steps/sample/TSampleSaveSettings.h"
#include "tests/Ordana/steps/sample/TSampleSetSsid.h"
#include "tests/Ordana/steps/sample/TStepSampleSsid.h"

// STEP_ROW with the class of the type the sample's class stands in for.
#define SAMPLE_ROW(TypeClass, Class) \
  StepRow { #TypeClass, CreatorOf < Class>() }

const StepFamily kSampleSteps{"sample",
                              {
                                  SAMPLE_ROW(TVOG_SIP_IsNeedDialLDI, TSampleIsNeedSsid),
                                  SAMPLE_ROW(TPFA_SETUP, TSampleSetSsid),
                                  SAMPLE_ROW(TPFA_PREPARE, TSampleSaveSettings),
                                  SAMPLE_ROW(TPFS_RULES_LIST, TStepSampleSsid),
                              }};
