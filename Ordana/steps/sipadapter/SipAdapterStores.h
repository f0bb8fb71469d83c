#pragma once
// What the SIP adapter family keeps for the whole run: the SIP account file. Made by the family's
// store maker when the program is built; a step of the family reaches it through
// FamilyStoresOf<SipAdapterStores>().

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/sipadapter/TXMLSIP.h"

struct StepServices;

struct SipAdapterStores : FamilyStores {
  static constexpr std::string_view kFamily = "sipadapter";

  SipAdapterStores(TSetup& state, std::function<std::vector<SipProviderEntry>()> providers)
      : XmlSip(state, std::move(providers)) {}

  TXMLSIP XmlSip;
};

// The SIP providers as the account file needs them, in the order of the device layer's SIP
// provider list in services at the time of the call; none while that list is not wired.
std::vector<SipProviderEntry> SipProviderEntries(const StepServices& services);

// The family's store maker, over the wizard state of services: the account file is marked "not
// yet read" (the SIP provider page reads it once per run) and no SIP provider is chosen yet.
std::unique_ptr<FamilyStores> CreateSipAdapterStores(StepServices& services);
