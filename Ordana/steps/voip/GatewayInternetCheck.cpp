/*
 * Turns the gateway's console replies into the Internet check's results. It builds ping lines for
 * the home site and query host, detects an up link, parses the DHCP client status into a
 * DhcpStatus and copies it into the wizard state. PingVerdict then names the outcome from the ping
 * checks, in a fixed order of precedence.
 */
#include "Ordana/steps/voip/GatewayInternetCheck.h"

#include <algorithm>
#include <regex>

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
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
  // Example: "STATUS_4" becomes "STATUS_4M" when manual, else "STATUS_4A".
  return outcome + (manual ? "M" : "A");
}

// A host name or dotted address the console line can take as it is.
bool PlainHost(const std::string& host) {
  // 253 characters is the limit for a host name. Only letters, digits, hyphens and dots pass, and
  // no leading hyphen, so the host cannot read as an option.
  return !host.empty() && host.size() <= 253 && host.front() != '-' &&
         std::all_of(host.begin(), host.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.';
         });
}

}  // namespace

std::vector<std::string> GatewayPingLines(const std::string& homeSite,
                                          const std::string& queryHost) {
  std::vector<std::string> hosts;
  // The home site comes first; a host that is not plain is dropped, not fixed.
  for (const std::string& target : {homeSite, queryHost}) {
    const std::string host = internetcheck::UrlHost(target);
    if (PlainHost(host)) hosts.push_back(host);
  }
  std::vector<std::string> lines;
  if (hosts.empty()) return lines;
  // The hosts alternate: with hosts a and b the lines go a, b, a, ...; with one host every line
  // pings it. With no host there are no lines.
  for (std::size_t ping = 0; ping < kGatewayPings; ++ping)
    lines.push_back("ip ping " + hosts[ping % hosts.size()]);
  return lines;
}

bool LinkUp(const std::string& reply, LinkSuccess linkSuccess) {
  // Matches "LinkSt", then nine spaces or a space and two tabs, then "=", ten spaces and a digit
  // from 4 to 7.
  static const std::regex kMarker("LinkSt( {9}| \t\t)= {10}[4-7]");
  // Where "Link Success" counts, that text alone is enough.
  if (linkSuccess == LinkSuccess::Counts && reply.find("Link Success") != std::string::npos)
    return true;
  return std::regex_search(reply, kMarker);
}

DhcpStatus ParseDhcpStatus(const std::string& reply) {
  DhcpStatus status;
  if (const auto client = AfterLabel(reply, kClientLabel)) {
    status.client = true;
    const std::size_t slash = client->find('/');
    // The address is the part before the slash with blanks removed; without a slash it is the
    // whole value.
    status.address = WithoutBlanks(client->substr(0, slash));
    if (slash != std::string::npos) {
      const std::string prefix = WithoutBlanks(client->substr(slash + 1));
      // Only a one- or two-digit prefix sets the mask. Example: "24" is converted to a mask, while
      // "abc" or "124" leaves it empty.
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
  // "-" stands for no usable address: no client line, the all-zero address, or text that does not
  // parse.
  return status.client && status.address != kNoAddress && IsAddress(status.address) ? status.address
                                                                                    : "-";
}

std::string TakeDhcpStatus(const DhcpStatus& status, TSetup& state) {
  if (!status.client) return "The DHCP client status shows no address";
  std::string problem;
  // The all-zero address leaves the stored WAN address and mask alone, but the DNS servers are
  // still taken.
  if (status.address != kNoAddress) {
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

std::string PingVerdict(int state, int wanType, bool manual, const PingChecks& checks) {
  // The checks run in order and the first that applies decides. A PC reaching the site by name
  // wins over everything else.
  if (checks.pcByName()) return "InternetConnectionSuccess";
  if (state == 3) return Paired("STATUS_4", manual);
  // The PC reaches an address but not the name. The gateway reaching the name blames the PC;
  // otherwise the device is blamed.
  if (checks.pcByAddress())
    return checks.gatewayByName() ? "PING_ERROR_PC" : "PING_ERROR_URL_DEVICE";
  const std::string address = checks.wanAddress();
  if (address == "-") return Paired("InternetConnectionNotSuccess_", manual);
  const bool ethernet = wanType == kEthernet;
  // The PC reaching the gateway's WAN address gives the paired PING_ERROR_ outcome for Ethernet
  // and PING_ERROR_PROVIDER otherwise.
  if (checks.pcPingsWan(address))
    return ethernet ? Paired("PING_ERROR_", manual) : "PING_ERROR_PROVIDER";
  return ethernet ? "PING_ERROR_DHCP_CLIENT" : "PING_ERROR_ORVEK";
}

}  // namespace gatewayinternet
