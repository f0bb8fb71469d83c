#pragma once
// The WAN connection of a router as console commands: from the wizard state, the ordered
// (section, key) commands of the model database with the values their templates take, and the
// twelve texts of the result page. Making the plan touches nothing; applying it writes the
// summary and the values the set-up settles back into the state; rendering it turns it into
// console lines through the model's command texts. The set-up actions of every router line that
// write a WAN connection share it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TSRoute;
class TSetup;
struct AddedText;

namespace wan {

struct ListedRoutes;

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

// The result page's WAN values a command writes, as flags: a console line of it that the router
// leaves unanswered leaves them not confirmed.
using ShownValues = std::uint32_t;
namespace shown {
inline constexpr ShownValues kNothing = 0;
inline constexpr ShownValues kWanIp = 1U << 0;
inline constexpr ShownValues kWanMask = 1U << 1;
inline constexpr ShownValues kWanGate = 1U << 2;
inline constexpr ShownValues kDns1 = 1U << 3;
inline constexpr ShownValues kDns2 = 1U << 4;
inline constexpr ShownValues kDns3 = 1U << 5;
inline constexpr ShownValues kVpnServer = 1U << 6;
inline constexpr ShownValues kServiceName = 1U << 7;
inline constexpr ShownValues kLogin = 1U << 8;
inline constexpr ShownValues kPassword = 1U << 9;
inline constexpr ShownValues kAuthType = 1U << 10;
inline constexpr ShownValues kEncryption = 1U << 11;
// The static routes and the NAT line the page names (WAN_ROUTES, WAN_NAT).
inline constexpr ShownValues kRoutes = 1U << 12;
inline constexpr ShownValues kNat = 1U << 13;
// A line that clears the router's static routes. Not a value of its own: a clear line left
// unanswered is no clear, and the page's routes stay as the lines that add them say.
inline constexpr ShownValues kRoutesCleared = 1U << 14;
inline constexpr ShownValues kAddress = kWanIp | kWanMask | kWanGate;
inline constexpr ShownValues kDns = kDns1 | kDns2 | kDns3;
}  // namespace shown

// One command of the model database, the values only its own line takes (a route's address) and
// the result page's values it writes. A line without a section is an empty console line. A
// command that shows shown::kNat writes the NAT line the page names only on its first console line
// that names the NAT (NamesNat); route: the static route the command adds, as the page lists it
// ("network/mask"), empty for none.
struct PlanLine {
  std::string section, key;
  PlanValues own;
  ShownValues shows = shown::kNothing;
  std::string route;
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
// dotted IPv4 address (an empty mask would shift the gateway into its place), and together they
// must make a host of a network: a contiguous mask of a network with room for hosts (a prefix of
// 1 to 30 bits), an address and a gateway that are neither "this network" (0.x.x.x), loopback,
// multicast nor reserved (224 on, the broadcast address among them), nor the network address or
// the broadcast address of the network; the gateway inside the address's network and not the
// address itself. The part refused first (address, mask, gateway in that order for the dotted
// form, then the mask, the address, the gateway) and why, for the log; kNone when all three go
// out. The address pages hold NEXT back, or the address check sends the user back, by this rule.
enum class StaticWanPart { kNone, kAddress, kMask, kGateway };
struct StaticWanFault {
  StaticWanPart part = StaticWanPart::kNone;
  bool dotted = true;  // the values refused are dotted IPv4 addresses (false: one is not)
  std::string why;
};
StaticWanFault StaticWanFaultOf(const std::string& address, const std::string& mask,
                                const std::string& gate);
// The same rule for a fixed address that goes out with its mask and no gateway of its own (an ADSL
// channel of an encapsulation other than ENET ENCAP): the address and the mask alone.
StaticWanFault StaticWanFaultOf(const std::string& address, const std::string& mask);
// The address pages' note for a fault of three dotted addresses: the mask's, the address's or the
// gateway's; none for no fault or one of the dotted form (each page says that its own way).
const AddedText* StaticWanNote(const StaticWanFault& fault);
// The note of an address page whose typed values a set-up would refuse, by StaticWanFaultOf (gate
// nullptr: the page has no gateway, the address goes out with its mask alone): a field left empty
// or unfinished, else StaticWanNote; nullptr when the set-up takes them.
const AddedText* StaticWanPageNote(const std::string& address, const std::string& mask,
                                   const std::string* gate);
// Why StaticWanFaultOf refuses, nullopt when all three go out.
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

// A route as the result page lists it: "network/mask".
std::string ListedRoute(const TSRoute& route);

// The routes of the list that can go into a console line, in order: an empty entry is skipped,
// and each route RouteRefused refuses is left out and named in leftOut.
std::vector<const TSRoute*> WritableRoutes(const std::vector<std::unique_ptr<TSRoute>>& routes,
                                           std::vector<std::string>& leftOut);

// Adds a SROUTE/ADD line per route of state.Routes, in order, each through gate and naming its
// route (ListedRoute, shown::kRoutes). A route that RouteRefused refuses is left out, and with a
// gate that GatewayRefused refuses no route line is added; each is named in plan.leftOut. Throws
// CommandValueError for a route with a control character, whatever the gate: no console line can
// take it.
void AddRouteLines(WanPlan& plan, const TSetup& state, const std::string& gate);

// Writes the plan's summary and settled values into the state; none of them is marked as not
// confirmed (yet).
void ApplyWanPlan(TSetup& state, const WanPlan& plan);

// The command text of a (section, key) pair; nullopt when the model has none.
using CommandLookup =
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

struct RenderedPlan {
  std::vector<std::string> lines;
  // Beside each line, the result page's values of the command it came from.
  std::vector<ShownValues> shows;
  // Beside each line, the static route its command adds ("network/mask"), on one line of the
  // command (empty on the others and on the lines of other commands).
  std::vector<std::string> routes;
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

// The routes the plan's lines add (PlanLine::route), in order, each as "network/mask".
std::vector<std::string> PlannedRoutes(const WanPlan& plan);

// Whether a console line switches the NAT: it holds the word "nat", in any case.
bool NamesNat(const std::string& line);
// The first console line of the plan's closing commands (WLAN_COM4/DOPCOM) that switches the NAT
// (NamesNat); empty when none does.
std::string ClosingNatLine(const WanPlan& plan, const CommandLookup& lookup);

// The result page names only the routes and the NAT line a set-up writes, and says the router's
// routes were removed only where it cleared them: nothing before it has written. Every WAN set-up
// begins with it, so that one that ends before its script leaves nothing of an earlier run on
// the page.
void ForgetWrittenRoutes(TSetup& state);
// The router answered a line of its own that clears its static routes: the result page says the
// routes it had are gone (those written after it listed in their place).
void KeepRoutesCleared(TSetup& state);
// Once the router has taken the rendered script: the result page's routes, those its lines add
// (RenderedPlan::routes, in order; none where the model lacks the route line), and its NAT line,
// the first line that writes it (shown::kNat); empty for a script without one. A route or NAT
// line the router left unanswered is kept, shown as not confirmed (MarkUnconfirmed), as every
// other value of the page. The script cleared the router's routes when it has clear lines
// (shown::kRoutesCleared) and none of them is among the lines skipped (indices into the script);
// a clear kept before (KeepRoutesCleared) stands.
void KeepWrittenRoutes(TSetup& state, const RenderedPlan& rendered,
                       const std::vector<std::size_t>& skipped = {});
// Once a set-up whose route list was read before it cleared the routes has cleared them whole
// (KeepRoutesCleared, or KeepWrittenRoutes from its script): the result page names the device's
// own routes the list showed as removed, and a list that showed none removed none (the page then
// names those written only, or says the routes were not changed). A list not read leaves the
// clear as the page says it.
void KeepRoutesRemoved(TSetup& state, const ListedRoutes& listed);

// The result page's keys of the values (WAN_IP ... WAN_ENCODE_TYPE, WAN_ROUTES, WAN_NAT), in the
// page's order.
std::vector<std::string> ShownKeys(ShownValues values);
// The result page's values that the lines of rendered at the indices skipped write.
ShownValues SkippedValues(const RenderedPlan& rendered, const std::vector<std::size_t>& skipped);
// The set-up went on past lines the router left unanswered: the values they write show as not
// confirmed on the result page.
void MarkUnconfirmed(TSetup& state, ShownValues values);

}  // namespace wan
