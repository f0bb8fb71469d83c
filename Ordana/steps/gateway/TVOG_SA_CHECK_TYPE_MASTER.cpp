/*
 * Picks One or All by comparing the chosen SIP provider's dial codes with those stored in the
 * registry; gatewaymode::TypeMaster applies the rule for this step's Name.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_TYPE_MASTER.h"

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayMode.h"

std::string TVOG_SA_CHECK_TYPE_MASTER::Decide(TSetup& state, const DecisionStores& stores) const {
  gatewaymode::DialCodes stored;
  RegReadSipProviderCodes(stored.p8, stored.p, RegistryOrDefault(Services()));
  // When no provider exists at SipProviderIndex, the provider codes are the stored ones, so both
  // sets compare equal.
  gatewaymode::DialCodes provider = stored;
  if (const TProviderSIP* chosen = stores.SipProviders().GetByNumber(state.SipProviderIndex))
    provider = {chosen->DIAL_RULES_P8, chosen->DIAL_RULES_P};
  const gatewaymode::TypeMasterVerdict verdict =
      gatewaymode::TypeMaster(Name, state.FinalMenu, provider, stored);
  // FinalMenu is only ever cleared here, never set, and only when the verdict asks for it.
  if (verdict.clearFinalMenu) state.FinalMenu = false;
  return verdict.outcome;
}
