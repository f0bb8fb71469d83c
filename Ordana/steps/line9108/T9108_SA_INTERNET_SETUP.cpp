/*
 * Writes the router's WAN settings in a fixed order: the type and a gate-less render are checked
 * before the console opens, the cable is checked, the write is marked begun, the provider's
 * gateway is learnt where routes need it, and the script is rendered again with that gateway and
 * sent. LearnGateway leaves the gateway in the shared setup state as RouteGate, which Work then
 * passes to the second render. SendScript brackets the script with a PPP disconnect before it and
 * an apply after it.
 */
#include "Ordana/steps/line9108/T9108_SA_INTERNET_SETUP.h"

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/ProviderGate.h"

namespace {

constexpr int kStatusMs = 15000;
constexpr int kStatusPollMs = 30000;
constexpr int kDhcpOnMs = 30000;
constexpr int kApplyAfterDhcpMs = 50000;
constexpr int kAfterApplyMs = 5000;
// With kGatePolls at 6 and a 5 s pause before each poll, learning the gateway takes at least 30 s
// besides the replies.
constexpr int kPollWaitMs = 5000;
// The sixth poll of the gateway ends the learning whatever it reads.
constexpr int kGatePolls = 6;
constexpr int kDisconnectMs = 30000;
constexpr int kAfterDisconnectMs = 8000;
constexpr int kScriptLineMs = 30000;
constexpr int kLineGapMs = 1000;
constexpr int kApplyMs = 30000;

}  // namespace

StepResult T9108_SA_INTERNET_SETUP::Work() {
  TSetup& state = *Services().setup;
  wan::ForgetWrittenRoutes(state);
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  if (!line9108::KnownWanType(state.WanType)) return UnknownType(state.WanType, "router");
  // Each call builds the script from the current state; the first call only proves the values can
  // be written, and its result is dropped.
  const auto render = [&](const std::optional<std::string>& gate) {
    return RenderedScript([&] { return line9108::BuildScript(state, gate, texts); }, lookup);
  };
  // Every value is tried before the router is touched: its WAN stays as it is when the
  // connection cannot be written.
  if (!render(std::nullopt))
    return RefusedBeforeWrite("DeviceNotResponse", "Nothing was written to the router");

  KestrumConsole console = OpenConsole(UsualPolicy());
  const auto linked = [](const std::string& reply) { return !line9108::LinkFail(reply); };
  if (const std::optional<StepResult> ended = CableLinkedBeforeWrite(console, linked))
    return *ended;

  // Marked before LearnGateway, which can itself switch a static WAN to DHCP and apply it on the
  // router.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  const bool noWanIp = wan::NoWanIp(state);
  // Without a WAN address nothing is learnt and gate stays nullopt, so the script carries no route
  // line.
  if (!noWanIp && !LearnGateway(console)) {
    // LearnGateway returns false both on a stop and on a missing gateway; Stopped() tells the two
    // apart.
    if (Stopped()) return LoggedStop("while the provider's gateway was learnt");
    return LoggedOutcome("GetGateError", "The router shows no provider gateway");
  }
  // The routes go through the gateway the router shows now: learnt once more, and a router that
  // no longer shows one gets no line at all.
  std::optional<std::string> gate;
  if (!noWanIp && wan::RoutesWanted(state)) {
    if (!LearnGateway(console)) {
      if (Stopped()) return LoggedStop("while the provider's gateway was learnt");
      return LoggedOutcome("GetGateError",
                           "The router no longer shows a provider gateway: nothing was written");
    }
    gate = state.RouteGate;
  }

  const auto built = render(gate);
  if (!built) return LoggedOutcome("DeviceNotResponse", "Nothing was written to the router");
  const auto& [rendered, plan] = *built;
  SettlePlan(plan, rendered);
  KeepResultMac(console);
  if (!SendScript(console, rendered)) {
    if (Stopped()) return LoggedStop("during the router's WAN set-up");
    return LoggedOutcome("DeviceNotResponse", "The router stopped answering during the WAN set-up");
  }
  // Recorded only once the script and its apply have gone out.
  Chain().Written(ChainWrite::Internet);
  return StepResult::Outcome("Next");
}

bool T9108_SA_INTERNET_SETUP::LearnGateway(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  if (!wan::RoutesWanted(state)) return true;
  // A static address needs no console read: its gateway is known from the settings.
  if (state.WanIpSettings.Static) {
    // The routes go through the gateway of the static address written with them: the typed one,
    // or the tariff's.
    state.RouteGate = wan::StaticRouteGate(state);
    return true;
  }
  const SentLines first = SendModelCommand(console, "WAN", "STATUS", {}, {.timeOutMs = kStatusMs});
  // A static WAN is switched to DHCP and applied (50 s allowed for the reply), then one status
  // read is sent and its reply is not examined.
  if (line9108::ShowsStaticMode(first.lastReply)) {
    Log("The router's WAN address is static: it is made dynamic for the gateway");
    SendModelCommand(console, "WAN", "DHCP_ON", {}, {.timeOutMs = kDhcpOnMs});
    SendModelCommand(console, "SYS", "APPLY", {}, {.timeOutMs = kApplyAfterDhcpMs});
    if (!Pause(kAfterApplyMs)) return false;
    SendModelCommand(console, "WAN", "STATUS", {}, {.timeOutMs = kStatusPollMs});
  }
  for (int poll = 1; poll <= kGatePolls; ++poll) {
    if (!Pause(kPollWaitMs)) return false;
    const SentLines status =
        SendModelCommand(console, "WAN", "STATUS", {}, {.timeOutMs = kStatusPollMs});
    // Poll 6 is sent but never examined, so at most 5 replies are looked at: an address on poll 3,
    // for example, reads the gateway from that same reply.
    if (poll == kGatePolls) {
      Log("The router shows no WAN address after " + std::to_string(kGatePolls) + " polls");
      return false;
    }
    if (!line9108::ReadStatusAddress(status.lastReply)) continue;
    const std::optional<std::string> gateway = line9108::ReadStatusGateway(status.lastReply);
    // An address shown without a gateway ends the learning at once rather than polling again.
    if (!gateway) return false;
    state.RouteGate = *gateway;
    Log("The provider's gateway: " + *gateway);
    return true;
  }
  return false;
}

bool T9108_SA_INTERNET_SETUP::SendScript(KestrumConsole& console, const wan::RenderedPlan& script) {
  // The disconnect's and the apply's replies are not checked: only a stop or a failed script send
  // returns false.
  SendModelCommand(console, "WAN_PPP", "DISCONNECT", {}, {.timeOutMs = kDisconnectMs});
  if (!Pause(kAfterDisconnectMs)) return false;
  if (!SendSkippingUnanswered(console, script, kScriptLineMs, kLineGapMs)) return false;
  SendModelCommand(console, "SYS", "APPLY", {}, {.timeOutMs = kApplyMs});
  return true;
}
