#include "Ordana/steps/wan/TSAStaticRouteSetup.h"

#include <optional>

#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/wan/PcDmz.h"

StepResult TSAStaticRouteSetup::Stop(BlockingConsole& console) {
  if (console) console.Close();
  return LoggedStop("the WAN set-up ends before its script is sent");
}

ConnectPolicy TSAStaticRouteSetup::Login(bool first) const {
  return {.attempts = 1,
          .waitBeforeMs = first ? kBeforeLoginMs : 0,
          .waitBeforeStops = first,
          .endBusyEvents = first,
          .logConnection = true,
          .exitCommand = ExitCommand()};
}

StepResult TSAStaticRouteSetup::Work() {
  TSetup& state = *Services().setup;
  wan::ForgetWrittenRoutes(state);
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  // Every value the script will carry is tried before the router is touched: a value no
  // console line can take stops the set-up with nothing changed.
  const std::optional<wan::RenderedPlan> tried =
      RenderedWanPlan([&] { return wan::MakeWanPlan(state, true, texts); }, lookup);
  if (!tried) return StepResult::Outcome("DeviceNotResponse");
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
  SendModelCommand(console, "SROUTE", "CLEAR_ALL", {}, kWhole);

  const bool routesWanted = wan::RoutesWanted(state);
  if (state.WanIpSettings.Static) {
    state.RouteGate = wan::StaticRouteGate(state);
  } else if (routesWanted) {
    if (console.Reopen()) {
      SendModelCommand(console, "DNS", "AUTO", {}, kWhole);
      SendModelCommand(console, "ETHERNET", "DYNAMIC", {}, kWhole);
      SendModelCommand(console, "RELOAD", "RELOAD_WAN", {}, kWhole);
      if (!LearnProviderGate(console)) {
        if (Stopped()) return Stop(console);
        return Leave(console, ModeOutcome("GetGateError"));
      }
    } else {
      Log("No login to learn the provider's gateway: the routes go without one");
    }
  }

  const bool addRoutes = routesWanted && !DeviceListsRoutes(console);
  // The script is not sent yet: a stop ends the set-up here.
  if (Stopped()) return Stop(console);
  const wan::WanPlan plan = wan::MakeWanPlan(state, addRoutes, texts);
  if (plan.unknownType) SayUnknownType(state.WanType, "");
  std::optional<wan::RenderedPlan> rendered = RenderedWanPlan([&] { return plan; }, lookup);
  // Only the router's own answer (the gateway) can get here.
  if (!rendered) return Leave(console, "DeviceNotResponse");
  wan::RenderedPlan& script = *rendered;
  SettlePlan(plan, script);
  // The DMZ goes with the script, before the router reloads into its new settings.
  for (std::string& line : DmzLines()) script.lines.push_back(std::move(line));

  // The route count left the console: the script goes over a new login.
  std::optional<BlockingConsole> again;
  BlockingConsole& session = ConnectedOrAgain(console, again, Login(false));
  if (!session) return StepResult::Outcome("DeviceNotResponse");
  // Once begun, the router takes the script whole.
  if (!SendLines(session, script.lines,
                 {.onFailure = LineFailure::Stop, .onCancel = OnCancel::Finish})) {
    Log("The device stopped answering in the middle of the WAN set-up: the rest was not sent");
    return Leave(session, "DeviceNotResponse");
  }
  wan::KeepWrittenRoutes(state, plan, script, lookup);
  SendModelCommand(session, "RELOAD", "RELOAD", {}, kWhole);
  return Leave(session, "Next");
}

std::vector<std::string> TSAStaticRouteSetup::DmzLines() {
  TSetup& state = *Services().setup;
  // The DMZ opens the PC the wizard runs on: its own address on the way to the router.
  const pcdmz::Choice dmz = pcdmz::Choose(state.Dmz, ModelCommand("DMZ", "ON").has_value(), [this] {
    return Services().pc.addressToward(Device().IP);
  });
  if (!dmz.why.empty()) Log(dmz.why + ": the DMZ is not switched on");
  state.ResultDmz = dmz.PageText(Services().addedText(dmz.Text()));
  if (dmz.page != pcdmz::Choice::Page::On) return {};
  return ModelLines("DMZ", "ON", {{"DMZ_HOST", dmz.host}});
}

bool TSAStaticRouteSetup::LearnProviderGate(BlockingConsole& console) {
  Services().setup->RouteGate.clear();
  if (!ModelCommand("STATIC_ROUTE_STATUS", "WAN_DHCP", IfMissing::Log)) return false;
  return ReadRouteGate(
      {.table = [&] { return SendModelCommand(console, "SROUTE", "STATUS", {}, kWhole).lastReply; },
       .addressShown =
           [&] {
             return ReplyShows(console, {"STATIC_ROUTE_STATUS", "WAN_DHCP"},
                               {"CH_INTERNET_ANSWER", "WAN_DHCP"});
           }});
}

bool TSAStaticRouteSetup::DeviceListsRoutes(BlockingConsole& console) {
  Services().waits->Wait(kBeforeLoginMs);
  timeOut_ = kLongTimeOutMs;
  if (!console || !console.Reopen()) {
    Log("No login to read the router's routes: they are written");
    console.Close();
    return false;
  }
  const std::string reply = SendModelCommand(console, "SROUTE", "STATUS", {}, kWhole).lastReply;
  console.Close();
  return ListsRoutesAlready(reply);
}
