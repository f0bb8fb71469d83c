/*
 * Carries out the console steps that the WAN set-ups share, for the two session types instantiated
 * at the end. The checks return an outcome that ends the step, or nullopt to go on: an unknown
 * connection type, a script with no lines, a stop, a lost connection or a WAN cable with no link.
 * The rest acts on the router and on the shared TSetup state of the step services. That covers the
 * applied plan, the WAN MAC, the route gateway, the listing and clearing of static routes, and the
 * script sent with unanswered lines skipped. The routes a clear removed are also held in the chain
 * record.
 */
#include "Ordana/steps/shared/WanSetupAction.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"

namespace {

// The time allowed for a line whose answer is read: the cable check and the MAC display.
constexpr int kQueryMs = 10000;

}  // namespace

template <class Session>
wan::WanTexts WanSetupActionOn<Session>::ResultTexts() const {
  // The keys are fetched in the field order of WanTexts (notUsed, automatic, yes, no), which the
  // brace list below relies on.
  const auto text = [this](const char* key) {
    return this->Services().languageText(key).toStdString();
  };
  return {text("NOT_USED"), text("AUTOMATICLY"), text("yes"), text("no")};
}

template <class Session>
StepResult WanSetupActionOn<Session>::UnknownType(int type, const std::string& device) {
  this->Log(std::string(wan::kUnknownTypeMessage) + " (" + std::to_string(type) +
            "): nothing was written to the " + device);
  // The message box is optional in the services; without it, the log line is the only notice.
  if (this->Services().messages)
    this->Services().messages->Show(QString(), QString(wan::kUnknownTypeMessage));
  return this->RefusedBeforeWrite("DeviceNotResponse", "The connection type has no line");
}

template <class Session>
std::optional<StepResult> WanSetupActionOn<Session>::NoScriptLines(
    const wan::RenderedPlan& script) {
  // Any line at all lets the set-up go on, even when some commands are missing; those are named
  // later by SettlePlan.
  if (!script.lines.empty()) return std::nullopt;
  this->NoModelCommands(script.missing);
  this->Log("The model has no command of the WAN set-up: nothing was written to the device");
  return StepResult::Outcome(
      this->AddedOutcome("DeviceNotSupported", "DeviceNotResponse", "the model is not supported"));
}

template <class Session>
std::optional<StepResult> WanSetupActionOn<Session>::CableLinkedBeforeWrite(
    ConsoleChannel& console, const LinkShown& linked) {
  // The order matters: a stop is honoured before the console is asked anything, and the cable is
  // only read on a live connection.
  if (this->Stopped())
    return this->LoggedStop("before the router's Internet connection was written");
  if (!console.Connected())
    return this->LoggedOutcome("DeviceNotResponse",
                               "The router does not answer: nothing was written to it");
  if (!this->ReadCable(console, {.timeOutMs = kQueryMs, .linked = linked}).linked)
    return this->LoggedOutcome("CheckWAN",
                               "The router's WAN cable shows no link: nothing is changed");
  return std::nullopt;
}

template <class Session>
void WanSetupActionOn<Session>::SettlePlan(const wan::WanPlan& plan,
                                           const wan::RenderedPlan& rendered) {
  // The summary and settled values go into the state before the device is written, so every later
  // outcome page sees them.
  wan::ApplyWanPlan(*this->Services().setup, plan);
  for (const std::string& leftOut : plan.leftOut) this->Log(leftOut);
  this->NoModelCommands(rendered.missing);
}

template <class Session>
void WanSetupActionOn<Session>::KeepResultMac(ConsoleChannel& console) {
  const consolelines::SentLines mac =
      this->SendModelCommand(console, "MAC", "DISP", {}, {.read = true, .timeOutMs = kQueryMs});
  // A reply that yields no MAC leaves the WanMac held before unchanged.
  if (const std::optional<std::string> wanMac = wan::ReadResultMac(mac.lastReply))
    this->Services().setup->WanMac = *wanMac;
}

template <class Session>
bool WanSetupActionOn<Session>::ListsRoutesAlready(const std::string& routeList) const {
  const bool listed = wan::ListsRoutes(routeList, wan::kRouterLan, wan::kRouterWan);
  if (listed) this->Log("The router lists the routes already: none are added");
  return listed;
}

template <class Session>
void WanSetupActionOn<Session>::LogRoutesDropped(const std::string& routeList) const {
  // An empty listing, where nothing was read or the router has no routes, says nothing about
  // dropped routes.
  if (routeList.empty()) return;
  this->Log(
      "The set-up clears the router's static routes: those of the list above are dropped, "
      "the tariff's written again where it adds them");
}

template <class Session>
std::string WanSetupActionOn<Session>::ListRouterRoutes(ConsoleChannel& console,
                                                        const consolelines::SendPolicy& policy) {
  const std::optional<std::string> clear = this->ModelCommand("SROUTE", "CLEAR_ALL");
  // A listing is only worth reading when the model can clear the routes afterwards and has a
  // status command; otherwise the empty string stands for no list.
  if (!clear || clear->empty() || !this->ModelCommand("SROUTE", "STATUS")) return {};
  consolelines::SendPolicy listing = policy;
  listing.read = true;
  return this->SendModelCommand(console, "SROUTE", "STATUS", {}, listing).lastReply;
}

template <class Session>
void WanSetupActionOn<Session>::ClearRouterRoutes(ConsoleChannel& console,
                                                  const consolelines::SendPolicy& policy,
                                                  const std::string& listed) {
  const std::optional<std::string> clear = this->ModelCommand("SROUTE", "CLEAR_ALL");
  if (clear && !clear->empty()) LogRoutesDropped(listed);
  const consolelines::SentLines cleared =
      this->SendModelCommand(console, "SROUTE", "CLEAR_ALL", {}, policy);
  // The clear counts only when the model's clear text is non-empty, the send succeeded, and no
  // line of it went unanswered.
  if (clear && !clear->empty() && cleared && cleared.skipped.empty())
    wan::KeepRoutesCleared(*this->Services().setup);
  // The routes the router held of its own are gone: a stop from here on names them.
  const wan::ListedRoutes own = wan::StaticRoutesListed(listed);
  // Each route the router listed of its own becomes one "via" text, joined by ", ", so that a stop
  // after this point can name what was lost.
  if (clear && !clear->empty() && !own.routes.empty()) {
    std::string named;
    for (const TDeviceRoute& route : own.routes)
      named += (named.empty() ? "" : ", ") +
               this->Services()
                   .addedText(addedtexts::kDeviceRouteVia)
                   .arg(QString::fromStdString(route.Net), QString::fromStdString(route.Gate))
                   .toStdString();
    this->Chain().Holds(addedtexts::kChainRoutesRemoved, {named});
  }
}

template <class Session>
bool WanSetupActionOn<Session>::ReadRouteGate(wan::GateAsking ask) {
  // The hooks are set on this copy of ask, so ReadProviderGate pauses and logs through this
  // action.
  ask.pause = [this](int ms) { return this->Pause(ms); };
  ask.log = [this](const std::string& text) { this->Log(text); };
  const std::optional<std::string> gate = wan::ReadProviderGate(ask);
  // When no gate is read, the RouteGate held before stays.
  if (gate) this->Services().setup->RouteGate = *gate;
  return gate.has_value();
}

template <class Session>
bool WanSetupActionOn<Session>::SendSkippingUnanswered(ConsoleChannel& console,
                                                       const wan::RenderedPlan& script, int lineMs,
                                                       int gapMs) {
  // An unanswered line is skipped after a reconnect instead of ending the send, and a cancel
  // finishes the send rather than aborting it.
  const consolelines::SentLines sent =
      this->SendLines(console, script.lines,
                      {.onFailure = consolelines::LineFailure::ReconnectAndSkip,
                       .timeOutMs = lineMs,
                       .pauseAfterMs = gapMs,
                       .onCancel = consolelines::OnCancel::Finish});
  // Skipped lines are marked even on a send that did not complete. The written routes and NAT line
  // are only kept for a complete one.
  KeepSkipped(script, sent.skipped);
  if (sent.end == consolelines::SentLines::End::Complete)
    wan::KeepWrittenRoutes(*this->Services().setup, script, sent.skipped);
  // A reconnect that failed at the script's end has no line after it to show it.
  return sent.end == consolelines::SentLines::End::Complete && console.Connected();
}

template <class Session>
void WanSetupActionOn<Session>::KeepSkipped(const wan::RenderedPlan& script,
                                            const std::vector<std::size_t>& skipped) {
  if (skipped.empty()) return;
  const std::string count = std::to_string(script.lines.size());
  for (const std::size_t index : skipped)
    if (index < script.lines.size())
      this->Log("Line " + std::to_string(index + 1) + " of " + count +
                " of the WAN script was left unanswered and skipped: \"" + script.lines[index] +
                "\"");
  const wan::ShownValues values = wan::SkippedValues(script, skipped);
  wan::MarkUnconfirmed(*this->Services().setup, values);
  std::string keys;
  for (const std::string& key : wan::ShownKeys(values)) keys += (keys.empty() ? "" : ", ") + key;
  this->Log(keys.empty() ? std::string("The skipped lines write none of the result page's values")
                         : "The result page shows as not confirmed: " + keys);
}

// The template bodies live in this file, so only these two session types can be used.
template class WanSetupActionOn<ConsoleAction>;
template class WanSetupActionOn<BlockingConsoleAction>;
