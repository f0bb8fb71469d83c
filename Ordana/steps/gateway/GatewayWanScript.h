#pragma once
// What the gateway's Internet set-up reads and writes apart from its session: the spoofed WAN MAC
// and the provider's gateway in the gateway's replies, and the WAN connection as console lines.
// A line of the gateway's script is a command of the model database with, for most, a value
// after it (ScriptLines.h).

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/ScriptLines.h"
#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace gatewaywan {

// The WAN connection types the gateway takes: Ethernet, PPPoE and PPTP (L2TP is none of them).
inline constexpr int kEthernet = 0;
inline constexpr int kPppoe = 1;
inline constexpr int kPptp = 2;
bool KnownWanType(int wanType);

// The gateway names its LAN bridge and its WAN port so in its route list.
inline constexpr const char* kLanName = "br0";
inline constexpr const char* kWanName = "enet1";
// The route slots the set-up clears; its own routes go to slots 2 and on.
inline constexpr int kRouteSlots = 25;
inline constexpr int kFirstRouteSlot = 2;

// The clone MAC the gateway uses, from the reply to WAN_CLONE/WAN_CLONE_DISP: when it holds
// "Spoofmac active: yes", the text after "Current spoof mac:" and the one character after it, up
// to the line's end. nullopt when cloning is off or the MAC line is missing.
std::optional<std::string> ReadSpoofMac(const std::string& reply);

// The provider's gateway in the gateway's route list: after the first "default", behind the next
// "enet1", blanks skipped, the text up to the next blank. nullopt without "default" or "enet1"
// after it, and for a text that is no gateway address (0.0.0.0 included).
std::optional<std::string> ParseRouteGate(const std::string& routeList);

// The script's lines and their rendering are those of every router line's set-up.
using wan::ClearSlotLines;
using wan::RenderScript;
using wan::ScriptLine;

// Whether and through which gateway the script writes the tariff's static routes.
using wan::ScriptRoutes;

// The script of the WAN connection for the state: DNS relay and servers, the always-on link, the
// connection by type with its address and account, and the static routes to slots 2 and on.
// The plan part carries the result page's texts and what the set-up settles in the state
// (ApplyWanPlan), whether the type is unknown (then no line at all) and the routes left out.
using GatewayScript = wan::Script;
GatewayScript BuildGatewayScript(const TSetup& state, const ScriptRoutes& routes,
                                 const wan::WanTexts& texts);

// The lines the set-up sends after its script: the application gateways off, then the services'
// access and the NetBIOS filter.
std::vector<ScriptLine> AlgLines();
std::vector<ScriptLine> AccessLines();

}  // namespace gatewaywan
