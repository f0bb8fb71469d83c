/*
 * Turns SipCodecChoice and the provider name into three payload numbers with
 * gatewaymode::CodecOrder and writes them. The model's CODEC INDEX lines go first, then PRI, SEC
 * and THIRD, each with its number appended, then CODEC SAVE. A command the model lacks is logged
 * and dropped; if none exist, nothing is sent. Every outcome except a stop is Next.
 */
#include "Ordana/steps/gateway/TVOG_SIP_SA_SET_CODEC.h"

#include <array>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayMode.h"

StepResult TVOG_SIP_SA_SET_CODEC::Work() {
  const TSetup& state = *Services().setup;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  const std::array<int, 3> order =
      gatewaymode::CodecOrder(state.SipCodecChoice, provider ? provider->NAME_PROVIDER : "");

  // Each codec line is the model's text with the payload number after a blank.
  std::vector<std::string> lines = ModelLines("CODEC", "INDEX", {}, IfMissing::Log);
  const char* const places[] = {"PRI", "SEC", "THIRD"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::vector<std::string> place = ModelLines("CODEC", places[i], {}, IfMissing::Log);
    if (place.empty()) continue;
    // Only the last line of a place gets the number: with order[i] of 8, a two-line place keeps
    // its first line and ends with " 8".
    place.back() += " " + std::to_string(order[i]);
    lines.insert(lines.end(), place.begin(), place.end());
  }
  const std::vector<std::string> save = ModelLines("CODEC", "SAVE", {}, IfMissing::Log);
  lines.insert(lines.end(), save.begin(), save.end());
  if (lines.empty())
    return LoggedOutcome("Next", "The model has no codec commands: nothing written");

  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's codecs were written");
  if (!console) return LoggedOutcome("Next", "The gateway does not answer: its codecs stay");
  const SentLines sent = SendLines(console, lines, {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  // A stop during the send is told apart from a partial write, which is only logged.
  if (sent.end == SentLines::End::Stopped) return LoggedStop("while the codecs were written");
  if (!sent) Log("The gateway's codecs were not all written");
  return StepResult::Outcome("Next");
}
