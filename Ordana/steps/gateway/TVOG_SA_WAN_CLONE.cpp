/*
 * Supplies the gateway's side of a clone-MAC write to WanCloneAction. Aim renders the write lines
 * before any connection, OpenCloneConsole logs in, ReadCloned asks for the clone MAC shown, and
 * WriteClone sends either the switch-off line or the rendered lines. ReadCloned and WriteClone
 * share two counters, lines sent and lines unanswered in a row, and these decide whether a write
 * counts as taken.
 */
#include "Ordana/steps/gateway/TVOG_SA_WAN_CLONE.h"

#include <algorithm>

#include "Ordana/steps/gateway/GatewayWanScript.h"
#include "Ordana/steps/shared/GatewayConsole.h"

namespace {

constexpr int kCloneMs = 20000;
constexpr int kCloneOnMs = 30000;

}  // namespace

std::optional<WanCloneAction::CloneTarget> TVOG_SA_WAN_CLONE::Aim(const std::string& chosen) {
  std::string mac = chosen;
  // For example, "00-11-22-33-44-55" becomes "00:11:22:33:44:55", and that text fills both fields
  // of the target.
  std::replace(mac.begin(), mac.end(), '-', ':');
  const wan::CommandLookup lookup = Lookup();
  const std::optional<wan::RenderedPlan> write = BuiltLines(
      [&] {
        return gatewaywan::RenderScript(
            {{"WAN_CLONE", "WAN_CLONE", mac, false}, {"WAN_CLONE", "WAN_CLONE_YES", {}, false}},
            lookup);
      },
      "The clone MAC");
  // A rendering failure ends here, before the gateway is asked, so nothing is written.
  if (!write) {
    Log("Nothing was written to the gateway");
    return std::nullopt;
  }
  write_ = *write;
  return CloneTarget{mac, mac};
}

KestrumConsole TVOG_SA_WAN_CLONE::OpenCloneConsole() {
  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.logConnection = true;
  return OpenConsole(gateway.device, gateway.policy);
}

std::optional<std::string> TVOG_SA_WAN_CLONE::ReadCloned(KestrumConsole& console) {
  const SentLines shown = SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_DISP", {},
                                           {.read = true,
                                            .timeOutMs = gatewayconsole::kLineTimeOutMs,
                                            .countIgnored = true,
                                            .unansweredInARow = &unanswered_});
  // The query counts as a sent line, so the unanswered run is weighed against every line of the
  // session.
  ++sentCount_;
  return gatewaywan::ReadSpoofMac(shown.lastReply);
}

bool TVOG_SA_WAN_CLONE::WriteClone(KestrumConsole& console, const CloneTarget& target,
                                   bool factory) {
  // The replies of the writes are not judged, but a gateway that answers none of the step's
  // lines, or leaves three in a row unanswered, took nothing: no MAC is recorded as cloned.
  const auto answered = [this](const SentLines& sent, std::size_t lines, const std::string& what) {
    sentCount_ += static_cast<int>(lines);
    // For example, after the read and two writes sentCount_ is 3; three unanswered in a row gives
    // 3 < 3, which is false, and the write fails.
    if (sent.end != SentLines::End::Unanswered && unanswered_ < sentCount_) return true;
    Log("The gateway stopped answering: " + what + " was not written");
    return false;
  };
  SendPolicy writing{.timeOutMs = kCloneMs,
                     .onCancel = OnCancel::Finish,
                     .countIgnored = true,
                     .unansweredInARow = &unanswered_};
  if (factory)
    return answered(SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_NO", {}, writing), 1,
                    "the switch-off of the clone MAC");
  NoModelCommands(write_.missing);
  std::vector<Line> lines;
  for (std::size_t i = 0; i < write_.lines.size(); ++i)
    lines.push_back({write_.lines[i], LineFailure::Ignore,
                     i + 1 == write_.lines.size() ? kCloneOnMs : kCloneMs});
  writing.timeOutMs = 0;
  return answered(SendLines(console, lines, writing), lines.size(), "the clone MAC " + target.line);
}
