#pragma once
// Base of the WAN set-ups of the routers and the VoIP gateway: the result page's words and the
// model's commands the script is rendered with, the refusal of a connection type the device's
// script has no line for and of a model with no line of the script, the cable check before the
// first write, the plan settled into the state once its lines are rendered, the routes a router
// lists already, the provider's gateway read off its routing table, and the script sent line by
// line past an unanswered line, the result page's values of a line skipped so marked. It serves
// either console session: a set-up over Kestrum takes WanSetupAction, one over the blocking session
// WanSetupActionOn of that base; what reads or writes the device takes the channel.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/shared/ScriptLines.h"
#include "Ordana/steps/shared/WanPlan.h"

template <class Session>
class WanSetupActionOn : public Session {
 public:
  using Session::Session;

 protected:
  // Whether a cable status reply shows the WAN link up.
  using LinkShown = std::function<bool(const std::string& reply)>;

  // The result page's words in the wizard's language.
  wan::WanTexts ResultTexts() const;
  // A connection type the script has no line for: the message is shown and logged ("nothing was
  // written to the <device>") and the set-up ends as one that refused a value before it touched the
  // device (RefusedBeforeWrite, else "DeviceNotResponse").
  StepResult UnknownType(int type, const std::string& device);
  // The lines and plan of a script build() makes (lines of wan::ScriptLine, its plan), rendered
  // through lookup; none when a value cannot go into its line (logged as "The WAN settings cannot
  // be sent: <why>").
  template <typename Build>
  auto RenderedScript(Build&& build, const wan::CommandLookup& lookup) const
      -> std::optional<std::pair<wan::RenderedPlan, wan::WanPlan>> {
    return this->BuiltLines(
        [&] {
          auto script = build();
          return std::make_pair(wan::RenderScript(script.lines, lookup), std::move(script.plan));
        },
        "The WAN settings");
  }
  // The plan plan() makes, rendered through lookup; none when a value cannot go into its line
  // (logged as RenderedScript logs it).
  template <typename Plan>
  std::optional<wan::RenderedPlan> RenderedWanPlan(Plan&& plan,
                                                   const wan::CommandLookup& lookup) const {
    return this->BuiltLines([&] { return wan::RenderWanPlan(plan(), lookup); }, "The WAN settings");
  }
  // A model without one line of the script cannot take the connection: nothing is written, and
  // the result must not say it was. With no line in the rendered script, the commands it lacks
  // and that nothing was written are logged, and the set-up ends with "DeviceNotSupported"
  // ("DeviceNotResponse" where the scenario lacks it); nullopt when it has lines.
  std::optional<StepResult> NoScriptLines(const wan::RenderedPlan& script);
  // The console of a set-up, checked before anything is written: nullopt when the WAN cable is
  // linked; else the end of the step (a stop, no answer, or "CheckWAN" for a cable without link).
  std::optional<StepResult> CableLinkedBeforeWrite(ConsoleChannel& console,
                                                   const LinkShown& linked);
  // Settles the plan into the state and logs what it left out and the commands the model lacks.
  void SettlePlan(const wan::WanPlan& plan, const wan::RenderedPlan& rendered);
  // Keeps the WAN MAC the router shows (MAC/DISP, wan::ReadResultMac) for the result page.
  void KeepResultMac(ConsoleChannel& console);
  // Whether the route list shows the routes already (wan::ListsRoutes over the router's bridge
  // and WAN names), then logged: none are added.
  bool ListsRoutesAlready(const std::string& routeList) const;
  // The router showed its route list (its reply logged) before the set-up clears its static
  // routes in the same session: the log says those it listed are dropped. Nothing for an empty
  // reply.
  void LogRoutesDropped(const std::string& routeList) const;
  // The router's route list, read where the model has both the list and the line that clears
  // the static routes; empty otherwise.
  std::string ListRouterRoutes(ConsoleChannel& console, const consolelines::SendPolicy& policy);
  // Clears the router's static routes with the model's line, the list read before
  // (ListRouterRoutes) going to the log. A model without the line sends nothing, and a line left
  // unanswered clears nothing sure: the result page counts the routes removed only once the router
  // answered.
  void ClearRouterRoutes(ConsoleChannel& console, const consolelines::SendPolicy& policy,
                         const std::string& listed);
  // The provider's gateway read as ask says (wan::ReadProviderGate) with the step's waits and
  // log, into RouteGate; false when none was read.
  bool ReadRouteGate(wan::GateAsking ask);
  // Sends the script's lines, each given lineMs and followed by gapMs, the whole of it whatever a
  // stop says. A line the router leaves unanswered is not sent again: the session is opened again
  // and the next line follows; each line skipped is logged, and the result page's values it
  // writes (settled before, SettlePlan) show as not confirmed. Once the script went through, the
  // result page names the routes and the NAT line it wrote, and whether its clear lines, none
  // skipped, removed the router's routes (wan::KeepWrittenRoutes; the set-up forgets those of an
  // earlier run as it begins, wan::ForgetWrittenRoutes). False when a reconnect failed or the
  // router stopped answering.
  bool SendSkippingUnanswered(ConsoleChannel& console, const wan::RenderedPlan& script, int lineMs,
                              int gapMs);

 private:
  void KeepSkipped(const wan::RenderedPlan& script, const std::vector<std::size_t>& skipped);
};

extern template class WanSetupActionOn<ConsoleAction>;
extern template class WanSetupActionOn<BlockingConsoleAction>;

// The WAN set-ups over the session over Kestrum.
using WanSetupAction = WanSetupActionOn<ConsoleAction>;
