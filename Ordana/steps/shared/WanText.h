#pragma once
// Readers of the texts the WAN set-up meets: the router's routing table (the gateway of its
// default route, the last route listed, whether the routes are listed already), the WAN MAC of
// the result page, and the shapes of address texts that decide how an address is sent.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"

namespace wan {

// The longest routing-table line read; the rest of a longer line is ignored.
inline constexpr std::size_t kRouteLineMax = 1000;

// The gateway of the default route in a routing table: of the lines holding "UG", the last
// whose first and third blank-separated fields hold "0.0.0.0" and whose second field is a plain
// IPv4 address (IsPlainIpv4). Lines end at CR or LF; a line with fewer than three fields is
// skipped. nullopt when no line matches. One pass over the table.
std::optional<std::string> ParseDefaultGate(const std::string& table);

// Three dots and no "0.0.0.0" in it.
bool IsPlainIpv4(const std::string& text);

// Three dot-separated leading parts that are whole numbers; the part after the last dot is not
// looked at ("10.1.2.3" and "10.1.2.x" hold, "vpn.example.invalid" does not).
bool IsDottedAddress(const std::string& text);

// The occurrences of what in text, each counted once (no overlaps); 0 for an empty what.
int CountOccurrences(const std::string& text, const std::string& what);

// The first two blank-separated fields of the last line of a routing-table reply, its destination
// and gateway columns: the line that the reply's last carriage return ends, from the line feed
// before it (or the reply's start). Both empty for a reply without a carriage return, the
// gateway empty for a line of one field.
struct RouteLine {
  std::string destination, gateway;
  bool operator==(const RouteLine&) const = default;
};
RouteLine LastRouteLine(const std::string& reply);

// A gateway a route can go through: a dotted IPv4 address other than 0.0.0.0.
bool IsGatewayAddress(const std::string& text);
// The default gateway a router's reply shows, as every family reads it from the value it shows:
// a plain dotted address (three dots, no "0.0.0.0" in it) that is a gateway address; none
// otherwise ("10.64.0.300" is none).
std::optional<std::string> GatewayAddress(const std::string& text);

// More occurrences of the LAN bridge and the WAN interface together in a route list than this:
// the static routes are there already. The routers name them br0 and eth1, the VoIP gateways br0
// and enet1.
inline constexpr int kListedRoutesAbove = 5;
inline constexpr const char* kRouterLan = "br0";
inline constexpr const char* kRouterWan = "eth1";
bool ListsRoutes(const std::string& routeList, const std::string& lanName,
                 const std::string& wanName);

// The device's own static routes a route list shows, and whether the reply was a route list at
// all: it was read when one of its rows has the list's form (a route of any kind, the default
// route and the device's own networks too). A line that starts with a number as a row does but
// that the reader cannot read (another form, a value that does not parse) is among the routes as
// its own text with no gateway (TDeviceRoute), in the list's order: the clear after the reading
// may remove it, so it is named with them, never left out unseen.
struct ListedRoutes {
  bool read = false;
  std::vector<TDeviceRoute> routes;
};

// The static routes of a router's routing table ("Destination Gateway Genmask Flags ..." rows):
// each row to a network other than the default one through a gateway (a "G" among its flags),
// with that gateway, in the table's order. The default route and the routes of the router's own
// networks are no such route.
ListedRoutes StaticRoutesListed(const std::string& routeTable);

// The static routes of a gateway's route list ("Dest FF Len Interface Gateway ..." rows): each row
// to a network (its prefix length) through a gateway outside that network, with that gateway, in
// the list's order. The default route and the routes of the device's own networks, whose gateway
// is the device's address inside them, are no such route.
ListedRoutes PrefixRoutesListed(const std::string& routeTable);

// The WAN MAC the result page shows from a router's "MAC"/"DISP" reply: the text after "MAC = "
// up to the line's end, blanks around it dropped; empty for "SpoofMAC type = Factory default";
// nullopt for neither, and for a text after the label that is no MAC.
std::optional<std::string> ReadResultMac(const std::string& reply);

}  // namespace wan
