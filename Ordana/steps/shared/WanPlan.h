#pragma once
// The WAN connection of a router as console commands: from the wizard state, the ordered
// (section, key) commands of the model database with the values their templates take, and the
// twelve texts of the result page. Making the plan touches nothing; applying it writes the
// summary and the values the set-up settles back into the state; rendering it turns it into
// console lines through the model's command texts. The set-up actions of every router line that
// write a WAN connection share it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TSRoute;
class TSetup;

namespace wan {

// Named template values, in the order first given; setting a name again replaces its value.
class PlanValues {
 public:
  void Set(const std::string& name, const std::string& value);
  // Empty for a name never set.
  std::string Get(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
  bool operator==(const PlanValues&) const = default;

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// One command of the model database and the values only its own line takes (a route's address).
// A line without a section is an empty console line.
struct PlanLine {
  std::string section, key;
  PlanValues own;
  bool operator==(const PlanLine&) const = default;
};

// The texts of the result page's WAN keys WAN_IP ... WAN_ENCODE_TYPE.
struct WanSummary {
  std::string wanIp, wanMask, wanGate;
  std::string dns1, dns2, dns3;
  std::string vpnServer, serviceName, login, password, authType, encryption;
  bool operator==(const WanSummary&) const = default;
  // The three DNS servers, as the page shows them.
  void SetDns(std::string first, std::string second, std::string third) {
    dns1 = std::move(first);
    dns2 = std::move(second);
    dns3 = std::move(third);
  }
};

// The language texts the summary uses.
struct WanTexts {
  std::string notUsed = "NOT_USED";
  std::string automatic = "AUTOMATICLY";
  std::string yes = "yes";
  std::string no = "no";
};

// What the result page shows in place of a password.
inline constexpr const char* kPasswordMask = "********";

// The message of a connection type the plan knows no command for.
inline constexpr const char* kUnknownTypeMessage = "Unnown provider connect type!";

struct WanPlan {
  std::vector<PlanLine> lines;
  // The values every line's template sees (a line's own values take precedence).
  PlanValues values;
  WanSummary summary;
  // The connection type has no command: no WAN line was planned.
  bool unknownType = false;
  // What was left out of the plan and why, a line each for the log.
  std::vector<std::string> leftOut;

  // What the set-up settles in the state (nullopt: left as it is).
  std::optional<std::string> dns1, dns2;        // the provider's DNS servers
  std::optional<std::string> login, password;   // the login used (manual mode)
  std::optional<std::string> pppoeServiceName;  // the provider's service name
};

// The plan for the state. addRoutes: a SROUTE/ADD line per route of state.Routes, through
// state.RouteGate (AddRouteLines; its CommandValueError comes through). Throws CommandValueError
// for a fixed WAN address, mask or gateway that is no dotted IPv4 address, and for a PPTP or L2TP
// server given that is neither an address nor a plain host name.
WanPlan MakeWanPlan(const TSetup& state, bool addRoutes, const WanTexts& texts);
// Whether MakeWanPlan has a connection line for the state: 802.1X, or a plain IP, PPPoE, PPTP or
// L2TP connection (any other type is marked unknownType and gets none).
bool PlansConnection(const TSetup& state);

// The plan of a router whose Internet comes over its Wi-Fi uplink: the connection line (802.1X,
// else by the connection type: PPPoE, PPTP or L2TP; none for a plain IP connection), static or
// dynamic, with the account of the uplink pages; then the DNS line (the servers given when the
// address is static or a first server is given; else a plain IP connection takes its address
// and DNS servers automatically, and any other sends an empty line) and the model's closing
// commands. No summary, nothing to settle.
WanPlan MakeUplinkPlan(const TSetup& state);

// A fixed WAN address goes out as address, mask and gateway on one console line: each must be a
// dotted IPv4 address (an empty mask would shift the gateway into its place). Why one is refused
// ("the fixed WAN <what> "<text>" is no dotted IPv4 address"), nullopt when all three go out; the
// address page of the Ethernet routers holds NEXT back by the same rule.
std::optional<std::string> StaticWanRefused(const std::string& address, const std::string& mask,
                                            const std::string& gate);
// Throws CommandValueError with the text of StaticWanRefused where it refuses.
void CheckStaticWan(const std::string& address, const std::string& mask, const std::string& gate);
// Throws CommandValueError ("the <what> "<text>" is no dotted IPv4 address") unless text is a
// dotted IPv4 address: a value that goes into a console line where an address belongs.
void CheckDottedAddress(const std::string& what, const std::string& text);

// Why a route cannot go into a console line, for the log: its address or its mask is no dotted
// IPv4 address. nullopt for a route that can.
std::optional<std::string> RouteRefused(const std::string& address, const std::string& mask);

// Why gate cannot be a route's gateway in a console line, for the log: it is no gateway address
// (IsGatewayAddress). nullopt for a gateway that can.
std::optional<std::string> GatewayRefused(const std::string& gate);

// The routes of the list that can go into a console line, in order: an empty entry is skipped,
// and each route RouteRefused refuses is left out and named in leftOut.
std::vector<const TSRoute*> WritableRoutes(const std::vector<std::unique_ptr<TSRoute>>& routes,
                                           std::vector<std::string>& leftOut);

// Adds a SROUTE/ADD line per route of state.Routes, in order, each through gate. A route that
// RouteRefused refuses is left out, and with a gate that GatewayRefused refuses no route line is
// added; each is named in plan.leftOut. Throws CommandValueError for a route with a control
// character, whatever the gate: no console line can take it.
void AddRouteLines(WanPlan& plan, const TSetup& state, const std::string& gate);

// Writes the plan's summary and settled values into the state.
void ApplyWanPlan(TSetup& state, const WanPlan& plan);

// The command text of a (section, key) pair; nullopt when the model has none.
using CommandLookup =
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

struct RenderedPlan {
  std::vector<std::string> lines;
  // "SECTION/KEY" of each planned command the model lacks (nothing sent for it).
  std::vector<std::string> missing;
};

// The console lines of the plan: each command's text split at "$" into lines, then its
// placeholders filled from the line's own values and the plan's, so a value never adds a line
// or a placeholder. Throws CommandValueError for a value with a control character.
RenderedPlan RenderWanPlan(const WanPlan& plan, const CommandLookup& lookup);

// Why the WAN values of the state cannot go into the console lines of a model (the text of the
// CommandValueError the plan or its rendering throws, routes included); nullopt when they can.
// The check a set-up runs before it touches the device, and a step before it (a reset) runs too.
std::optional<std::string> WanValuesRefused(const TSetup& state, const CommandLookup& lookup);

// The routes of the plan's SROUTE/ADD lines, in order, each as "network/mask".
std::vector<std::string> PlannedRoutes(const WanPlan& plan);

// The first console line of the plan's closing commands (WLAN_COM4/DOPCOM) that switches the NAT
// (holds the word "nat", in any case); empty when none does.
std::string ClosingNatLine(const WanPlan& plan, const CommandLookup& lookup);

// The result page names only the routes and the NAT line a set-up writes: none before it has
// written them.
void ForgetWrittenRoutes(TSetup& state);
// Once the router has taken the rendered plan: the result page's routes (PlannedRoutes; none
// where the model lacks the route line, SROUTE/ADD among the rendered plan's missing commands)
// and its NAT line (ClosingNatLine).
void KeepWrittenRoutes(TSetup& state, const WanPlan& plan, const RenderedPlan& rendered,
                       const CommandLookup& lookup);

}  // namespace wan
