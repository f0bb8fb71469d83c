/*
 * Runs the WAN set-up's console lists through the callbacks in WanConsole, so nothing here holds a
 * session. Each list is built from the model's commands, through CommandLines or RenderScript. It
 * is sent with its own SendPolicy, and the SentLines end is judged. The route clear, script and
 * access lists end early when a cancel comes (OnCancel::Finish). Only the script retries and
 * reconnects; only ProviderGate reads a reply, through the onReply callback.
 */
#include "Ordana/steps/gateway/GatewayWanConsole.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/shared/WanText.h"

namespace gatewaywan {

namespace {

using consolelines::Line;
using consolelines::LineFailure;
using consolelines::OnCancel;
using consolelines::SendPolicy;
using consolelines::SentLines;

// The model's command as console lines ("$" splits lines); none when the model lacks it or its
// text is empty.
std::vector<std::string> CommandLines(const WanConsole& console, const std::string& section,
                                      const std::string& key) {
  const std::optional<std::string> text = console.command(section, key);
  // A command that exists but has empty text adds no lines, just like one the model lacks.
  if (!text || text->empty()) return {};
  TComX command;
  command.AddLine(*text);
  return command.Expand();
}

SentLines SendTexts(const WanConsole& console, const std::vector<std::string>& texts,
                    const SendPolicy& policy) {
  return console.send(consolelines::AsLines(texts, policy), policy);
}

}  // namespace

// All slots go out in one send, so a gateway that falls silent ends the whole clear. Unanswered
// takes precedence over missing commands. All needs no missing command, a Complete end and no
// skipped line.
Cleared ClearRouteSlots(const WanConsole& console) {
  std::vector<ScriptLine> lines;
  for (int slot = 1; slot <= kRouteSlots; ++slot)
    for (ScriptLine& line : ClearSlotLines(slot)) lines.push_back(std::move(line));
  const wan::RenderedPlan clear = RenderScript(lines, console.command);
  if (!clear.missing.empty())
    console.log("The model has no command " + clear.missing.front() +
                ": the route slots are not cleared");
  const SentLines sent =
      SendTexts(console, clear.lines,
                {.timeOutMs = kClearLineMs, .onCancel = OnCancel::Finish, .countIgnored = true});
  if (sent.end == SentLines::End::Unanswered) return Cleared::Unanswered;
  return clear.missing.empty() && sent.end == SentLines::End::Complete && sent.skipped.empty()
             ? Cleared::All
             : Cleared::Partly;
}

std::string RouteList(const WanConsole& console) {
  const std::vector<std::string> query = CommandLines(console, "STROUTE", "GATE");
  // The lookup fails before anything is sent, so a model without the query gives the same empty
  // text as an unanswered query.
  if (query.empty()) console.missing({"STROUTE/GATE"});
  return query.empty()
             ? std::string()
             : SendTexts(console, query, {.timeOutMs = gatewayconsole::kLineTimeOutMs}).lastReply;
}

bool RoutesListed(const WanConsole& console) {
  const bool listed = wan::ListsRoutes(RouteList(console), kLanName, kWanName);
  if (listed) console.log("The gateway lists the routes already: none are added");
  return listed;
}

std::optional<std::string> ProviderGate(const WanConsole& console) {
  std::vector<Line> lines;
  const auto add = [&](const char* section, const char* key, int timeOutMs) {
    // Only an absent command is reported as missing; a present command with empty text adds
    // nothing and is not reported.
    if (!console.command(section, key)) console.missing({std::string(section) + "/" + key});
    for (std::string& text : CommandLines(console, section, key))
      lines.push_back({std::move(text), LineFailure::Ignore, timeOutMs});
  };
  add("WAN", "LOAD", kWanLineMs);
  add("WAN", "DYNAMIC", kWanLineMs);
  add("WAN", "SAVE", kWanSaveMs);
  const std::size_t beforeList = lines.size();
  add("STROUTE", "GATE", kWanLineMs);
  // When the route list adds no lines, the function returns before sending, so the WAN LOAD,
  // DYNAMIC and SAVE lines are not sent either.
  if (lines.size() == beforeList) return std::nullopt;
  std::string routeList;
  const SentLines sent =
      console.send(lines, {.onCancel = OnCancel::Finish,
                           .countIgnored = true,
                           .onReply = [&](const std::string& line, const std::string& reply) {
                             // Only the reply to the final line is kept. That line is the last of
                             // the route-list lines, because STROUTE/GATE was added last.
                             if (line == lines.back().text) routeList = reply;
                           }});
  // Ends other than Unanswered still parse routeList. That text stays empty when the last line got
  // no reply, so ParseRouteGate then gives none.
  if (sent.end == SentLines::End::Unanswered) return std::nullopt;
  const std::optional<std::string> gate = ParseRouteGate(routeList);
  if (gate) console.log("The provider's gateway: " + *gate);
  return gate;
}

bool SendScript(const WanConsole& console, const std::vector<std::string>& lines) {
  // Only a Complete end counts as success; a cancelled or failed script gives false.
  return SendTexts(console, lines,
                   {.onFailure = LineFailure::ResendThenReconnect,
                    .timeOutMs = kScriptLineMs,
                    .onCancel = OnCancel::Finish,
                    .reconnectDelayMs = kReconnectWaitMs})
             .end == SentLines::End::Complete;
}

void SendAccess(const WanConsole& console) {
  const wan::RenderedPlan access = RenderScript(AccessLines(), console.command);
  console.missing(access.missing);
  // The missing commands are reported before sending, and the result of the send is not looked at.
  SendTexts(console, access.lines,
            {.timeOutMs = kAccessLineMs, .onCancel = OnCancel::Finish, .countIgnored = true});
}

}  // namespace gatewaywan
