#include "Ordana/steps/wan/TSAStaticRouteSetup.h"

#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/wan/PcDmz.h"

StepResult TSAStaticRouteSetup::Stop(BlockingConsole& console) {
  if (console) console.Close();
  return LoggedStop("the WAN set-up ends before its script is sent");
}

ConnectPolicy TSAStaticRouteSetup::Login(bool first) const {
  return {.attempts = 1,
          .waitBeforeMs = first ? ethernetroutes::kBeforeLoginMs : 0,
          .waitBeforeStops = first,
          .endBusyEvents = first,
          .logConnection = true,
          .exitCommand = ExitCommand()};
}

StepResult TSAStaticRouteSetup::Work() {
  TSetup& state = *Services().setup;
  wan::ForgetWrittenRoutes(state);
  if (!wan::PlansConnection(state)) return UnknownType(state.WanType, "router");
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  // Every value the script will carry is tried before the router is touched: a value no
  // console line can take stops the set-up with nothing changed.
  const std::optional<wan::RenderedPlan> tried =
      RenderedWanPlan([&] { return wan::MakeWanPlan(state, true, texts); }, lookup);
  if (!tried) return RefusedBeforeWrite("DeviceNotResponse", "Nothing was written to the router");
  if (const std::optional<StepResult> refused = NoScriptLines(*tried)) return *refused;

  timeOut_ = kTimeOutMs;
  BlockingConsole console = OpenConsole(Login(true));
  if (console.OpenCut()) return Stop(console);
  if (!console) return StepResult::Outcome("DeviceNotResponse");

  // The cable first: with the WAN down nothing is changed.
  const Cable cable = ReadCable(console, {.logMissing = false, .logReplies = false});
  if (!cable.asked) {
    Log("The model has no WAN cable check: the cable is taken as connected");
  } else if (!cable.answered) {
    Log("The device did not answer the WAN cable check: nothing is changed");
    return Leave(console, "DeviceNotResponse");
  } else if (!cable.linked) {
    Log("The WAN cable is not connected");
    return Leave(console, "CheckWAN");
  }
  // The router's own static routes are named on a page before they are cleared.
  const std::string listed = ListRouterRoutes(console, kWhole);
  const wan::ListedRoutes own = wan::StaticRoutesListed(listed);
  if (!own.routes.empty() && own.routes != state.RouterRoutesShown &&
      HasTransition(kRouterRoutes)) {
    state.RouterRoutesShown = own.routes;
    Log("The router holds static routes of its own: they are named before the set-up clears them");
    return Leave(console, kRouterRoutes);
  }
  ClearRouterRoutes(console, kWhole, listed);

  const ethernetroutes::Routes routes = ethernetroutes::Prepare(RouteWork(console), state);
  if (routes.counted) timeOut_ = kLongTimeOutMs;
  if (routes.end == ethernetroutes::End::Stopped) return Stop(console);
  if (routes.end == ethernetroutes::End::NoGate) return Leave(console, ModeOutcome("GetGateError"));
  const wan::WanPlan plan = wan::MakeWanPlan(state, routes.add, texts);
  std::optional<wan::RenderedPlan> rendered = RenderedWanPlan([&] { return plan; }, lookup);
  // Only the router's own answer (the gateway) can get here.
  if (!rendered) return Leave(console, "DeviceNotResponse");
  wan::RenderedPlan& script = *rendered;
  SettlePlan(plan, script);
  // The DMZ goes with the script, before the router reloads into its new settings. It opens the
  // PC the wizard runs on: its own address on the way to the router.
  const pcdmz::Written dmz =
      pcdmz::Write(state.Dmz, ModelCommand("DMZ", "ON"), Services().addedText,
                   [this] { return Services().pc.addressToward(Device().IP); });
  if (!dmz.logLine.empty()) Log(dmz.logLine);
  state.ResultDmz = dmz.pageText;
  script.lines.insert(script.lines.end(), dmz.lines.begin(), dmz.lines.end());

  // The route count left the console: the script goes over a new login.
  std::optional<BlockingConsole> again;
  BlockingConsole& session = ConnectedOrAgain(console, again, Login(false));
  if (!session) return StepResult::Outcome("DeviceNotResponse");
  // Once begun, the router takes the script whole, with its reload.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  if (!SendLines(session, script.lines,
                 {.onFailure = LineFailure::Stop, .onCancel = OnCancel::Finish})) {
    Log("The device stopped answering in the middle of the WAN set-up: the rest was not sent");
    return Leave(session, "DeviceNotResponse");
  }
  Chain().Written(ChainWrite::Internet);
  wan::KeepWrittenRoutes(state, script);
  wan::KeepRoutesRemoved(state, own);
  state.RouterRoutesShown.clear();
  SendModelCommand(session, "RELOAD", "RELOAD", {}, kWhole);
  return Leave(session, "Next");
}

ethernetroutes::Router TSAStaticRouteSetup::RouteWork(BlockingConsole& console) {
  return {.connected = [&console] { return static_cast<bool>(console); },
          .reopen = [&console] { return console.Reopen(); },
          .close = [&console] { console.Close(); },
          .command =
              [this, &console](auto& section, auto& key) {
                return SendModelCommand(console, section, key, {}, kWhole).lastReply;
              },
          .lookup = Lookup(IfMissing::Log),
          .shows = [this, &console](auto& query,
                                    auto& answer) { return ReplyShows(console, query, answer); },
          .readGate = [this](wan::GateAsking ask) { return ReadRouteGate(std::move(ask)); },
          .listed = [this](const std::string& list) { return ListsRoutesAlready(list); },
          .step = StepHooks(),
          .restarting =
              [this](bool restarting) {
                if (restarting)
                  wanRestart_ =
                      std::make_unique<DeviceWrite>(Services(), DeviceWrite::Kind::Restart);
                else
                  wanRestart_.reset();
              }};
}
