#pragma once
// What the gateway's Internet check reads and decides, apart from its session: the WAN cable
// query and its markers, the DHCP client's status, the history of the WAN protocol states polled on
// the step's clock, and the verdict of the pings that follow.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"
#include "Ordana/steps/shared/InternetCheck.h"

class IStepWaits;
class TSetup;

namespace gatewayinternet {

// The gateway's DHCP client status command, the same on every VOG gateway.
inline constexpr const char* kDhcpStatusCommand = "ip dhcp enif1 status";
// The state poll and its waits are the Internet check's, shared with the other router lines.
using internetcheck::kMaxPolls;
using internetcheck::kPollBoundMs;
using internetcheck::kPollWaitMs;

// The WAN link markers of every router line. The cable check of the set-up page takes "Link
// Success" too, the set-up itself does not.
using internetcheck::LinkSuccess;
using internetcheck::LinkUp;
// How the gateway's steps read its WAN cable (ConsoleStep::ReadCable): the model's cable query
// with one line's time, the link judged by LinkUp.
consolelines::CableRead CableQuery(LinkSuccess linkSuccess = LinkSuccess::Ignored);

// What the DHCP client's status reply gives.
struct DhcpStatus {
  // The reply holds the client's address line.
  bool client = false;
  // The address, blanks removed; empty without the line.
  std::string address;
  // The mask of the prefix length; empty when the length is no number of 8 to 32.
  std::string mask;
  // The reply lists DNS servers, in the order listed, the first in part 1.
  bool dnsListed = false;
  std::array<std::string, 3> dns;
};
DhcpStatus ParseDhcpStatus(const std::string& reply);
// The gateway's WAN address from the status reply; "-" when it shows none (no client line, or
// 0.0.0.0).
std::string ReadWanAddress(const std::string& reply);
// Writes the status to the result page's texts: the address and mask unless the address is
// 0.0.0.0 (a mask that cannot be read leaves the old one), each DNS part of a listing but 0.0.0.0
// (an empty part too: the old server is gone). Returns a
// line for the log when something could not be taken; empty otherwise.
std::string TakeDhcpStatus(const DhcpStatus& status, TSetup& state);

using internetcheck::Pause;
using internetcheck::PollWanState;
using internetcheck::StateOf;
using internetcheck::StateQuery;

// The gateway's pings by name, "ip ping " + host, six at most, alternating between the maker's
// host and the public one, the maker's first. A host that is no plain host name or address (it
// comes from the settings file) is left out; none when neither is one.
inline constexpr int kGatewayPings = 6;
std::vector<std::string> GatewayPingLines(const std::string& homeSite,
                                          const std::string& queryHost);

// The checks the verdict asks, each only where its answer counts.
using internetcheck::PingChecks;
// WAN connection types: Ethernet, PPPoE, PPTP.
inline constexpr int kEthernet = 0;
// What the gateway's verdict names: outcomes in pairs ("M" for a manual set-up, "A" for one from
// the provider database), InternetConnectionNotSuccess_ of the pair without a WAN address.
internetcheck::VerdictNames VerdictNames(bool manual);
// Where the connection breaks, from the WAN protocol state and the checks.
std::string PingVerdict(int state, int wanType, bool manual, const PingChecks& checks);

}  // namespace gatewayinternet
