/*
 * Builds the SIP adapter family's store. It holds the account file, which reads the device layer's
 * SIP provider list each time it asks for it, and it leaves the wizard state with no SIP provider
 * chosen.
 */
#include "Ordana/steps/sipadapter/SipAdapterStores.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"

std::vector<SipProviderEntry> SipProviderEntries(const StepServices& services) {
  std::vector<SipProviderEntry> entries;
  // Either link being unset gives an empty list instead of a failure, so the account file then
  // sees no providers.
  if (!services.device || !services.device->sipProviders) return entries;
  for (const auto& p : services.device->sipProviders->Providers)
    entries.push_back({p->ID_SIP, p->ID_SIP_PARENT, p->NUM_PP, p->NAME_PROVIDER});
  return entries;
}

std::unique_ptr<FamilyStores> CreateSipAdapterStores(StepServices& services) {
  TSetup& state = *services.setup;
  auto stores = std::make_unique<SipAdapterStores>(
      state, [&services] { return SipProviderEntries(services); });
  stores->XmlSip.NotYetRead = true;
  state.SipProviderIndex = -1;
  return stores;
}
