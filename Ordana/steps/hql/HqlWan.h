#pragma once
// What the HQL routers' WAN steps read in replies and write as lines, apart from their sessions:
// the clone MAC in the three dialects' replies, the provider's gateway and the WAN address in the
// status reply, and the WAN connection as a script of model commands with appended values.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/ScriptLines.h"
#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace hqlwan {

// The WAN connection types: Ethernet (802.1X too), PPPoE, PPTP, L2TP.
inline constexpr int kEthernet = 0;
inline constexpr int kPppoe = 1;
inline constexpr int kPptp = 2;
inline constexpr int kL2tp = 3;
bool KnownWanType(int wanType);

// How a router reports its factory MAC.
inline constexpr const char* kFactoryMac = "00:00:00:00:00:00";
// The route slots the set-up clears; its own routes go to slots 2 and on.
inline constexpr int kRouteSlots = 25;
inline constexpr int kFirstRouteSlot = 2;

// The WAN MAC of the ordinary dialect's "MAC"/"DISP" reply: the MAC after "MAC = ", or the
// factory MAC when the reply says "SpoofMAC type = Factory default". nullopt for neither, and
// for a text after the label that is no MAC.
std::optional<std::string> ReadMacDisp(const std::string& reply);

// The twelve digits of the R-720W's "wan clone ?" reply: after "Now: Clone MAC Address", the one
// character after it and the blanks that follow, up to the line's end. nullopt without the label
// or when that is no MAC.
std::optional<std::string> ReadClone720(const std::string& reply);

// The MAC of a SALVANTO reply after the model's marker: the separator after the marker (":" and
// blanks) skipped, up to the line's end. nullopt without the marker or when that is no MAC.
std::optional<std::string> ReadCloneSlv(const std::string& reply, const std::string& marker);

// The line that writes the clone MAC in the dialect: the SALVANTO line's WAN_CLONE/CLONE with
// the MAC or "default", other routers' MAC/SPOOF with the MAC or MAC/DEFAULT. mac empty: the
// factory MAC back.
wan::ScriptLine CloneLine(bool salvanto, const std::string& mac);

// Twelve digits as six lower-case pairs joined by ":".
std::string FormatCloneMacLower(const std::string& digits);

// The text after label up to the line's end, blanks at its end dropped; nullopt without it.
std::optional<std::string> ValueAfter(const std::string& reply, const std::string& label);

// The provider's gateway of the status reply ("PHY IP Gateway IP = "); nullopt without it, and
// for 0.0.0.0 or a text that is no address.
std::optional<std::string> ReadRouteGate(const std::string& reply);

// The router's WAN address of the status reply: "PPP IP Address = " for a PPP connection,
// "PHY IP Address = " for Ethernet; empty without the label, when that is no address, or for
// 0.0.0.0 (none yet).
std::string ReadWanAddress(const std::string& reply, bool ppp);

// What the set-up decided before the script is made (wan::ScriptRoutes).
using wan::ScriptRoutes;

// The connection script for the state: the WAN reset, the route slots cleared, UPnP and IGMP,
// 802.1X, DNS, the connection by type with its address and account, the routes, the PPPoE
// service. The plan carries the result page's texts and what the set-up settles in the state,
// and unknownType (then no line at all). lookup tells which of the model's optional address
// commands exist. Throws CommandValueError for a value no console line can take (a server, DNS
// server or address that is no address or host name).
using HqlScript = wan::Script;
HqlScript BuildScript(const TSetup& state, const ScriptRoutes& routes, const wan::WanTexts& texts,
                      const wan::CommandLookup& lookup);

}  // namespace hqlwan
