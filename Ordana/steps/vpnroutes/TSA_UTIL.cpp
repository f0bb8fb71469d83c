/*
 * Runs the VPN tariff's set-up as one console step. Work first clears the run's PC route results,
 * checks the tariff names a utility, tells PPPoE from PPTP by its parameters and refuses a bad
 * typed server or an unbuildable run before anything is written. WriteRoutes then opens the
 * console, reads the WAN interface to derive the provider's gateway, writes each usable route on
 * the device and adds it on the PC. Only then is the utility started with the password on its
 * input, and the console idle timeout set.
 */
#include "Ordana/steps/vpnroutes/TSA_UTIL.h"

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/PcRouteResult.h"
#include "Ordana/steps/vpnroutes/PcRoutes.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

namespace {

constexpr int kBeforeConnectMs = 10000, kBeforeSecondRoundMs = 1000;
constexpr int kFirstRoundAttempts = 2, kSecondRoundAttempts = 3;
constexpr int kLineMs = 20000;
constexpr const char* kIfconf = "ip ifconf wanif0";
// Added outcomes: the typed server is refused (back to its page); the utility did not run.
constexpr const char* kServerRefused = "ServerRefused";
constexpr const char* kVpnNotSetUp = "VpnNotSetUp";

bool Holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

StepResult TSA_UTIL::Work() {
  TSetup& state = *Services().setup;
  // Cleared first so the result page shows only this run's routes; AddPcRoute appends to it.
  VpnPcRouteResults().clear();
  const TXMLProvider& tariff = Devices().Providers();
  if (tariff.RunUtil.empty() || tariff.RunUtilParams.empty())
    return LoggedOutcome("Skip", "The tariff names no utility: nothing was set up");

  // PPPoE is tested first: parameters naming both are treated as PPPoE.
  const bool pppoe = Holds(tariff.RunUtilParams, "pppoe");
  const bool pptp = !pppoe && Holds(tariff.RunUtilParams, "pptp");
  // The server goes on the command line only where the parameters leave it to be asked; a
  // tariff whose parameters name it runs with them as they stand.
  const bool askedServer = pptp && vpnroutes::ServerToAsk(tariff.RunUtilParams);
  // Refused before any route is written; the added outcome leads back to the server page.
  if (askedServer && !vpnroutes::HostNameOrIpv4(tariff.VpnServer))
    return LoggedOutcome(AddedOutcome(kServerRefused, "Skip", "the typed VPN server is refused"),
                         "The VPN server \"" + tariff.VpnServer +
                             "\" is neither a host name nor an IPv4 address: nothing was set up");
  std::optional<vpnroutes::UtilityRun> run;
  // Neither PPPoE nor PPTP builds no run, yet the routes are still written before the skip below.
  if (pppoe || pptp) {
    const vpnroutes::UtilityAccount account =
        pppoe ? vpnroutes::UtilityAccount{{}, state.WanPppoe.Login, state.WanPppoe.Password}
              : vpnroutes::UtilityAccount{askedServer ? tariff.VpnServer : std::string(),
                                          state.WanVpn.Login, state.WanVpn.Password};
    std::string why;
    run = vpnroutes::BuildUtilityRun(state.ProgramDir, tariff.RunUtil, tariff.RunUtilParams,
                                     askedServer, account, why);
    if (!run)
      return LoggedOutcome(NotSetUp(),
                           "The provider's utility cannot be run: " + why + "; nothing was set up");
  }

  // Routes come before the utility; an outcome here ends the step with the utility not run.
  if (!tariff.StaticRouters.empty())
    if (std::optional<StepResult> ended = WriteRoutes(tariff)) return *ended;

  if (!run)
    return LoggedOutcome("Skip", "The tariff's utility is for neither PPPoE nor PPTP: not run");
  Log("Running the provider's utility: " + vpnroutes::CommandLine(run->argv) +
      " (the password on its input)");
  const int ran =
      Services().runProgramWithInput(run->argv, run->input, [this] { return !Pause(1); });
  if (Stopped()) return LoggedStop("while the provider's utility ran");
  // -1 means the program never started; any other non-zero result is only logged and the step
  // still finishes.
  if (ran == -1)
    return LoggedOutcome(NotSetUp(),
                         "The provider's utility could not be started: the VPN is not "
                         "set up");
  if (ran != 0) Log("The provider's utility did not end by itself");
  // The idle timeout is set only once the utility has run.
  SetConsoleIdleTimeout(
      Devices(), state, [this](int ms) { Services().waits->Wait(ms); }, SentHook());
  return StepResult::Outcome("SetupFinished");
}

std::string TSA_UTIL::NotSetUp() const {
  return AddedOutcome(kVpnNotSetUp, "Skip", "the provider's utility did not run");
}

std::optional<StepResult> TSA_UTIL::WriteRoutes(const TXMLProvider& tariff) {
  // Ten seconds' wait, two attempts, then one retry round of three attempts after one second.
  KestrumConsole console = OpenConsole({.attempts = kFirstRoundAttempts,
                                        .retries = 1,
                                        .retryAttempts = kSecondRoundAttempts,
                                        .retryDelayMs = kBeforeSecondRoundMs,
                                        .waitBeforeMs = kBeforeConnectMs,
                                        .waitBeforeStops = true,
                                        .exitCommand = ExitCommand(),
                                        .progress = PumpConsoleEvents});
  if (Stopped()) return LoggedStop("before the routes were written");
  if (!console)
    return LoggedOutcome("DeviceNotResponse", "The device does not answer: no route was written");

  // The counter is shared through a pointer by both policies, so unanswered lines are counted on
  // from the ifconf line into the route lines.
  int unanswered = 0;
  const SendPolicy policy{.timeOutMs = kLineMs,
                          .onCancel = OnCancel::Finish,
                          .countIgnored = true,
                          .unansweredInARow = &unanswered};
  // Only the ifconf line reads its reply; route lines are sent without reading.
  SendPolicy asking = policy;
  asking.read = true;
  const SentLines wan = SendLines(console, std::vector<std::string>{kIfconf}, asking);
  if (Stopped()) return LoggedStop("before the routes were written");
  const std::string gateway = vpnroutes::ProviderGateway(wan.lastReply, tariff.Subnets);
  // E.g. a reply whose address does not parse still yields a dotted text, and these three forms
  // are refused before any route is written.
  if (vpnroutes::UnusableGateway(gateway))
    return LoggedOutcome(
        "GetGateError", "The device's WAN address gives no provider gateway: no route was written");
  Log("The provider's gateway: " + gateway);

  // PC routes point at the device's own address, not at the provider's gateway.
  const std::string deviceAddress = Device().IP;
  for (const vpnroutes::RouteLine& route : vpnroutes::RouteLines(tariff.StaticRouters)) {
    // Skipped lines keep their number, so a device route's index always matches its line in the
    // tariff.
    if (!route.Usable()) {
      Log("Route line " + std::to_string(route.number) + " skipped: " + route.why);
      continue;
    }
    const SentLines sent = SendLines(console, vpnroutes::DeviceRouteLines(route, gateway), policy);
    // Only an unanswered device ends the step; other ends of the send still add the PC route.
    if (sent.end == SentLines::End::Unanswered)
      return LoggedOutcome("DeviceNotResponse", "The device stopped answering at route line " +
                                                    std::to_string(route.number) +
                                                    ": the routes after it are not written");
    vpnroutes::AddPcRoute(route, deviceAddress, Services().pc.addRoute,
                          [this](const std::string& line) { Log(line); });
    if (Stopped()) return LoggedStop("after route line " + std::to_string(route.number));
  }
  return std::nullopt;
}
