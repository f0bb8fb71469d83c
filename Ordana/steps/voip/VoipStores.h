#pragma once
// What the VoIP family keeps for the whole run: the SIP account file, the dial-code list the
// dial-code pages read last and the dial-rule player's form. Made by the family's store maker
// when the program is built; a step of the family reaches it through
// FamilyStoresOf<VoipStores>(). The dial plan itself lives in the wizard state (VoipSip).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/voip/TTelecomList.h"
#include "Ordana/steps/voip/TXMLSIP.h"
#include "Ordana/steps/voip/TfmPlayDialRules.h"

struct StepServices;

struct VoipStores : FamilyStores {
  static constexpr std::string_view kFamily = "voip";

  VoipStores(TSetup& state, std::function<std::vector<SipProviderEntry>()> providers)
      : XmlSip(state, std::move(providers)) {}

  TXMLSIP XmlSip;
  // Made anew by the dial-code page each time it is built; none before. The dial plan keeps
  // copies of the records it chose, never pointers into this list.
  std::unique_ptr<TTelecomList> Telecom;
  // The dial-rule player's form, lent to the player page each time the page is built.
  std::unique_ptr<TfmPlayDialRules> PlayForm = std::make_unique<TfmPlayDialRules>();
};

// The SIP providers as the account file needs them, in the order of the device layer's SIP
// provider list in services at the time of the call; none while that list is not wired.
std::vector<SipProviderEntry> SipProviderEntries(const StepServices& services);

// The family's store maker, over the wizard state of services: the account file is marked "not
// yet read" (the SIP provider page reads it once per run) and no SIP provider is chosen yet. It
// installs the wizard state's maker of the dial plan (TSetup::VoipSipFactory) and, when the
// state was built before it, makes the state's plan through it.
std::unique_ptr<FamilyStores> CreateVoipStores(StepServices& services);
