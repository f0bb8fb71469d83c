#pragma once
// The rules of the VPN tariff steps that need no console: whether the tariff's utility leaves the
// VPN server to be asked, the provider's gateway behind the device's WAN address, the provider's
// route lines as the device and the PC take them, and the utility's run as an argument vector
// with the password kept for its standard input.

#include <optional>
#include <string>
#include <vector>

namespace vpnroutes {

// The fourth word of the utility's parameters: three times everything up to and including the
// first blank goes, with the blanks after it (a text without a blank stays); the rest is cut
// before its next blank. Parameters ending in blanks leave it empty.
std::string FourthWord(const std::string& params);
// Whether the VPN server is still to be asked: a PPTP utility whose fourth word is empty or two
// double quotes.
bool ServerToAsk(const std::string& params);

// The dotted netmask of a prefix length from 8 to 32; none for other lengths.
std::optional<std::string> NetmaskOfPrefix(int prefixLength);

// The provider's gateway from the reply to "ip ifconf wanif0" and the tariff's subnets: empty when
// the WAN interface is not available; the first three numbers of the WAN address masked by the
// prefix of the first subnet line whose network shares its first two numbers (32 without one, or
// when its prefix is no number from 8 to 32), then ".1". A WAN address that cannot be read counts
// as 0.0.0.0, giving "0.0.0.1".
std::string ProviderGateway(const std::string& ifconfReply,
                            const std::vector<std::string>& subnets);
// Whether a gateway found so leads nowhere: empty, "0.0.0.0" or "0.0.0.1".
bool UnusableGateway(const std::string& gateway);

// One line of the tariff's static routes, numbered from 1 as it stands in the list. A line is
// used only when, blanks removed, it reads network "/" prefix with a dotted network that is the
// network of its prefix and a prefix from 8 to 32; why tells what is wrong with one that is not.
struct RouteLine {
  int number = 0;
  std::string network;
  int prefixLength = 0;
  std::string why;  // empty: the line is used
  bool Usable() const { return why.empty(); }
};
std::vector<RouteLine> RouteLines(const std::vector<std::string>& staticRoutes);
// The device's lines for a usable route through the gateway.
std::vector<std::string> DeviceRouteLines(const RouteLine& route, const std::string& gateway);

// Whether the text is a host name (letters, digits and hyphens in dot-separated labels of at
// most 63 characters, none starting or ending with a hyphen, 253 characters at most) or a dotted
// IPv4 address.
bool HostNameOrIpv4(const std::string& text);

// The utility's run: its full path and arguments, and what goes to its standard input.
struct UtilityRun {
  std::vector<std::string> argv;
  std::string input;
};
struct UtilityAccount {
  std::string server;  // used only where the parameters leave it to be asked
  std::string login, password;
};
// The run of the tariff's utility: the program a bare file name in the program folder (given
// with its separator), the parameters split at blanks (two double quotes an empty argument),
// then the server (withServer: a PPTP utility whose parameters leave it to be asked) and the login
// (an empty one an empty argument); the password, followed by a line end, on its standard input.
// None, with why, for a program name that is no bare file name, a server to add that is neither a
// host name nor an IPv4 address, or a password with a line break.
std::optional<UtilityRun> BuildUtilityRun(const std::string& programDir, const std::string& program,
                                          const std::string& params, bool withServer,
                                          const UtilityAccount& account, std::string& why);

}  // namespace vpnroutes
