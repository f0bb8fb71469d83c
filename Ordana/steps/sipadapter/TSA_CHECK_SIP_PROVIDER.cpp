/*
 * Chooses the branch after the SIP operator page from the chosen operator through
 * sipaccount::SipProviderBranch.
 */
#include "Ordana/steps/sipadapter/TSA_CHECK_SIP_PROVIDER.h"

#include <stdexcept>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/SipAccount.h"

std::string TSA_CHECK_SIP_PROVIDER::Decide(TSetup& state, const DecisionStores& stores) const {
  const TProviderSIP* chosen = stores.SipProviders().GetByNumber(state.SipProviderIndex);
  // No operator at the chosen index throws instead of naming a branch.
  if (!chosen) throw std::runtime_error("providersip.xml lists no SIP operator");
  return sipaccount::SipProviderBranch(*chosen);
}
