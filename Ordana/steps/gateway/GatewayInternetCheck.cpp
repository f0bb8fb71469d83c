/*
 * Reads the gateway's WAN side for the Internet check. It builds the cable query and the ping
 * lines, parses the DHCP client's status reply into a DhcpStatus, and turns that status into
 * either the WAN address shown or the result fields in TSetup. ParseDhcpStatus feeds both
 * ReadWanAddress and TakeDhcpStatus. The ping verdict is handed to the shared internetcheck code
 * together with the gateway's outcome names.
 */
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

#include <algorithm>

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Platform/net/Ipv4Address.h"

namespace gatewayinternet {

namespace {

constexpr const char* kNoAddress = "0.0.0.0";
constexpr const char* kClientLabel = "Client IP address:";
constexpr const char* kDnsLabel = "DNS server :";

// The rest of the line after the label, skipping the one character after it; nullopt without the
// label.
std::optional<std::string> AfterLabel(const std::string& reply, const std::string& label) {
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
  // The min keeps the start inside the reply when the label ends it, so the value is empty rather
  // than an out-of-range substr.
  const std::size_t from = std::min(reply.size(), at + label.size() + 1);
  const std::size_t end = reply.find_first_of("\r\n", from);
  return reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
             text.end());
  return text;
}

bool IsAddress(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

std::string Paired(const std::string& outcome, bool manual) {
  return outcome + (manual ? "M" : "A");
}

}  // namespace

consolelines::CableRead CableQuery(LinkSuccess linkSuccess) {
  return {.timeOutMs = gatewayconsole::kLineTimeOutMs,
          .linked = [linkSuccess](const std::string& reply) { return LinkUp(reply, linkSuccess); }};
}

std::vector<std::string> GatewayPingLines(const std::string& homeSite,
                                          const std::string& queryHost) {
  return internetcheck::DevicePingLines(homeSite, queryHost, kGatewayPings);
}

DhcpStatus ParseDhcpStatus(const std::string& reply) {
  DhcpStatus status;
  if (const auto client = AfterLabel(reply, kClientLabel)) {
    status.client = true;
    const std::size_t slash = client->find('/');
    status.address = WithoutBlanks(client->substr(0, slash));
    if (slash != std::string::npos) {
      const std::string prefix = WithoutBlanks(client->substr(slash + 1));
      // Only one or two digits reach stoi, so it cannot throw here; any other prefix text leaves
      // the mask empty.
      const bool number =
          !prefix.empty() && prefix.size() <= 2 &&
          std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (number) TXMLProvider::BitsToMask(std::stoi(prefix), status.mask);
    }
  }
  if (const auto list = AfterLabel(reply, kDnsLabel)) {
    // The servers fill the parts from the first; the third takes the rest of the list.
    status.dnsListed = true;
    std::string rest = WithoutBlanks(*list);
    for (std::size_t part = 0; part < status.dns.size() && !rest.empty(); ++part) {
      const std::size_t comma = part + 1 < status.dns.size() ? rest.find(',') : std::string::npos;
      status.dns[part] = rest.substr(0, comma);
      rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
  }
  return status;
}

std::string ReadWanAddress(const std::string& reply) {
  const DhcpStatus status = ParseDhcpStatus(reply);
  return status.client && status.address != kNoAddress && IsAddress(status.address) ? status.address
                                                                                    : "-";
}

std::string TakeDhcpStatus(const DhcpStatus& status, TSetup& state) {
  if (!status.client) return "The DHCP client status shows no address";
  std::string problem;
  if (status.address != kNoAddress) {
    // An address that does not parse returns at once, so the DNS parts are not written either.
    if (!IsAddress(status.address)) return "The DHCP client status shows no address it can take";
    state.ResultWanIp = status.address;
    if (status.mask.empty())
      problem = "The DHCP client status shows no prefix length, the mask is left as it was";
    else
      state.ResultWanMask = status.mask;
  }
  std::string* const results[] = {&state.ResultDns1, &state.ResultDns2, &state.ResultDns3};
  for (std::size_t part = 0; status.dnsListed && part < status.dns.size(); ++part)
    if (status.dns[part] != kNoAddress) *results[part] = status.dns[part];
  return problem;
}

internetcheck::VerdictNames VerdictNames(bool manual) {
  // For a manual set-up the name becomes InternetConnectionNotSuccess_M, and for one from the
  // database InternetConnectionNotSuccess_A.
  return {.noWanAddress = Paired("InternetConnectionNotSuccess_", manual)};
}

std::string PingVerdict(int state, int wanType, bool manual, const PingChecks& checks) {
  // Only Ethernet is told apart; PPPoE and PPTP both pass false.
  return internetcheck::PingVerdict(state, wanType == kEthernet, manual, checks,
                                    VerdictNames(manual));
}

}  // namespace gatewayinternet
