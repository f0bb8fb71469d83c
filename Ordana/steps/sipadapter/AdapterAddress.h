#pragma once
// Where the SIP adapter answers after its reset to the factory settings, apart from its session:
// whether the adapter says it takes its address by DHCP, the lease it is given where the PC's
// network serves one, the fixed address it is given back (or why it stays at the factory address)
// with its console line, and the registry's record of a DHCP address with its time. What the
// rule asks of the PC goes through PcSide: the search server's view of the PC's interface in the
// set-up (PcSideOf), a table in a test.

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

// What the rule after the reset asks of the PC, each only when it needs it.
struct PcSide {
  // A DHCP server serves the adapter's network (false when the PC's interface is not found).
  std::function<bool()> leaseServed;
  // The adapter switched to DHCP at the factory address, and the address it was seen with then.
  std::function<std::optional<std::string>()> switchToDhcp;
  // A free address of the PC's network (subnet, mask).
  std::function<std::optional<std::string>(const std::string& subnet, const std::string& mask)>
      unusedAddress;
};
// The adapter as the switch to DHCP finds and logs in to it: its MAC, the factory login and
// password.
struct AdapterLogin {
  std::string mac, login, password;
};
// The PC side through the search server on the adapter's PC interface (adapterId): the operator's
// own DHCP serves it where the interface takes its address by DHCP (ownDhcp), else any DHCP
// server that answers. The lease and the switch are asked on one look-up of the interface, the
// free address on another.
PcSide PcSideOf(const std::string& adapterId, bool ownDhcp, const AdapterLogin& adapter,
                const std::function<void(const std::string&)>& log);

// Where the adapter answers after the reset.
struct AfterReset {
  // Empty: it was switched to DHCP but not seen again (logged), and the record stays.
  std::string address;
  // It took the address by DHCP: the registry keeps it (RememberLease).
  bool leased = false;
  // The console line sent at the factory address that gives it the address (FixedAfterReset).
  std::optional<std::string> line;
};
// An adapter that took its address by DHCP, or stood at the factory address (LeaseFirst), goes
// back to DHCP where the PC's network serves a lease. Else, once it had settleMs (settle), one
// with a fixed address outside the factory network gets it back, and any other stays at the
// factory address (FixedAfterReset; the reason logged). address, mask: the adapter's before the
// reset; pcGateway: the PC's.
AfterReset AddressAfterReset(bool dhcpOn, const std::string& pcGateway, const std::string& address,
                             const std::string& mask, const PcSide& pc,
                             const std::function<void()>& settle,
                             const std::function<void(const std::string&)>& log);

// Days since 30 December 1899 with the time of day as the fraction, as the registry keeps times.
double RegistryDay(const QDateTime& time);
// The registry keeps the address the adapter took by DHCP, with its MAC and the day of now, for
// the next run; a record that cannot be written is logged, never raised: it costs that record,
// not the set-up.
void RememberLease(platform::win::Registry& registry, const std::string& address,
                   const std::string& mac, const QDateTime& now,
                   const std::function<void(const std::string&)>& log);

}  // namespace sipadapter
