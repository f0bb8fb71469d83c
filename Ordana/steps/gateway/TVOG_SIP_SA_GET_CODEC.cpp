/*
 * Sets the wizard's SipCodecChoice. A provider for which gatewaymode::ProviderCodecChoice gives a
 * value gets that choice at once, and the step ends at SetCodec without opening the console.
 * Otherwise the gateway's CODEC DISP reply is parsed and the step goes Next. A console that does
 * not open, or a listing with no reply, leaves the stored choice unchanged.
 */
#include "Ordana/steps/gateway/TVOG_SIP_SA_GET_CODEC.h"

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayMode.h"

StepResult TVOG_SIP_SA_GET_CODEC::Work() {
  TSetup& state = *Services().setup;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  if (provider) {
    if (const std::optional<int> fixed =
            gatewaymode::ProviderCodecChoice(provider->NAME_PROVIDER)) {
      state.SipCodecChoice = static_cast<uint8_t>(*fixed);
      return StepResult::Outcome("SetCodec");
    }
  }
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's codecs were read");
  if (!console) return LoggedOutcome("Next", "The gateway does not answer: the codec choice stays");
  const SentLines listing =
      SendModelCommand(console, "CODEC", "DISP", {}, {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (!listing || listing.lastReply.empty())
    return LoggedOutcome("Next", "The gateway's codecs were not read: the codec choice stays");
  // Only the listing's lastReply is parsed, and CodecChoiceOfReply's int result is narrowed to
  // uint8_t.
  state.SipCodecChoice = static_cast<uint8_t>(gatewaymode::CodecChoiceOfReply(listing.lastReply));
  return StepResult::Outcome("Next");
}
