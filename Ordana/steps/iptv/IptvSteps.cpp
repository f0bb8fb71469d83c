// The IPTV port steps: the HQL routers' reading, page and write, and the R-720W's page and write.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/iptv/THQL_SA_PortMapping_PREPARE.h"
#include "Ordana/steps/iptv/THQL_SA_PortMapping_SETUP.h"
#include "Ordana/steps/iptv/THQL_S_PortMapping.h"
#include "Ordana/steps/iptv/TSA_PORT_MAPPING_SETUP.h"
#include "Ordana/steps/iptv/TS_PORT_MAPPING.h"

namespace {

const StepFamily kIptvSteps{"iptv",
                            {
                                STEP_ROW(THQL_SA_PortMapping_PREPARE),
                                STEP_ROW(THQL_S_PortMapping),
                                STEP_ROW(THQL_SA_PortMapping_SETUP),
                                STEP_ROW(TS_PORT_MAPPING),
                                STEP_ROW(TSA_PORT_MAPPING_SETUP),
                            }};
const StepFamilyRegistration kRegistered(kIptvSteps);

}  // namespace
