#pragma once
// Where the SIP adapter answers after its reset to the factory settings, apart from its session
// and the search on the PC: whether the adapter says it takes its address by DHCP, the fixed
// address it is given back (or why it stays at the factory address) with its console line, and
// the registry's record of a DHCP address with its time.

#include <QDateTime>
#include <functional>
#include <optional>
#include <string>

namespace platform::win {
class Registry;
}

namespace sipadapter {

// The adapter's network settings, asked before the reset and while the account is written.
inline constexpr const char* kNetworkShow = "config network show";
// Whether the reply to kNetworkShow says the adapter takes its address by DHCP.
bool TakesDhcp(const std::string& reply);

// Whether the adapter is first offered a lease after the reset: one that took its address by
// DHCP, or that stood at the factory address.
bool LeaseFirst(bool dhcpOn, const std::string& address);

// The address the adapter gets back when no lease is offered.
struct FixedAddress {
  // Where the adapter answers once the line, if any, was sent.
  std::string address;
  // The console line, sent at the factory address, that gives it address; none: it stays there.
  std::optional<std::string> line;
  // Why it stays at the factory address though the PC's network is another; empty otherwise.
  std::string why;
};
// Where the PC's gateway is in the factory network, or is none (0.0.0.0), the adapter stays at
// the factory address. Else it gets back the address it had, or, where it stood at the factory
// address, a free one of the PC's network (unusedAddress, asked only then): a text that is no
// dotted address, or a mask that is none, leaves it at the factory address.
FixedAddress FixedAfterReset(const std::string& pcGateway, const std::string& address,
                             const std::string& mask,
                             const std::function<std::optional<std::string>()>& unusedAddress);

// Days since 30 December 1899 with the time of day as the fraction, as the registry keeps times.
double RegistryDay(const QDateTime& time);
// The registry keeps the address the adapter took by DHCP, with its MAC and the day of now, for
// the next run; a record that cannot be written is logged, never raised: it costs that record,
// not the set-up.
void RememberLease(platform::win::Registry& registry, const std::string& address,
                   const std::string& mac, const QDateTime& now,
                   const std::function<void(const std::string&)>& log);

}  // namespace sipadapter
