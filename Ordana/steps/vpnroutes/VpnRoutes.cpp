/*
 * Helpers for the VPN tariff's set-up. They read the tariff's parameter string (the fourth word,
 * whether a server is asked, the words for the command line), derive the provider's gateway from
 * the device's ifconf reply and the tariff's subnet lines, turn static route lines into numbered
 * RouteLine records with a reason when unusable, write the device's route commands, and assemble
 * the utility's arguments and standard input. None of them touches the device or the PC itself.
 */
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

#include "Ordana/steps/shared/AccountRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "Ordana/steps/base/ReplyText.h"
#include "Platform/net/Ipv4Address.h"

namespace vpnroutes {

namespace {

using platform::net::Ipv4Address;

constexpr int kShortestPrefix = 8, kLongestPrefix = 32;
constexpr const char* kNotAvailable = "iface wanif0 not available";
// An empty argument as the provider's parameters and the utility's command line write it.
constexpr const char* kEmptyArgument = "\"\"";

// Only spaces are removed; tabs stay and make a number unreadable.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The whole text must be a decimal number: "24" gives 24, while "24x" and "" give nothing.
std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool PrefixInRange(int prefixLength) {
  return prefixLength >= kShortestPrefix && prefixLength <= kLongestPrefix;
}

// The prefix of the first subnet line whose network shares the address's first two numbers.
int SubnetPrefix(const Ipv4Address& address, const std::vector<std::string>& subnets) {
  for (const std::string& text : subnets) {
    const std::string line = WithoutBlanks(text);
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::optional<Ipv4Address> network = Ipv4Address::Parse(line.substr(0, slash));
    if (!network || (*network)[0] != address[0] || (*network)[1] != address[1]) continue;
    const std::optional<int> prefix = Number(line.substr(slash + 1));
    return prefix && PrefixInRange(*prefix) ? *prefix : kLongestPrefix;
  }
  return kLongestPrefix;
}

// Splits on spaces only and turns a written "" into an empty word, e.g. pptp "" x gives pptp, an
// empty word and x.
std::vector<std::string> SplitParameters(const std::string& params) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < params.size()) {
    const std::size_t start = params.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    std::size_t end = params.find(' ', start);
    if (end == std::string::npos) end = params.size();
    const std::string word = params.substr(start, end - start);
    words.push_back(word == kEmptyArgument ? std::string() : word);
    at = end;
  }
  return words;
}

}  // namespace

// Skips three blank-separated words and returns the next, e.g. "a b c d e" gives "d".
std::string FourthWord(const std::string& params) {
  std::string rest = params;
  for (int i = 0; i < 3; ++i) {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    const std::size_t next = rest.find_first_not_of(' ', blank);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
  }
  const std::size_t blank = rest.find(' ');
  return blank == std::string::npos ? rest : rest.substr(0, blank);
}

// "pptp" may stand anywhere; the server is asked when the fourth word is empty or a written "",
// e.g. a b c "" gives true.
bool ServerToAsk(const std::string& params) {
  if (params.find("pptp") == std::string::npos) return false;
  const std::string word = FourthWord(params);
  return word.empty() || word == kEmptyArgument;
}

// Only prefixes from 8 to 32 give a mask, e.g. 24 gives 255.255.255.0.
std::optional<std::string> NetmaskOfPrefix(int prefixLength) {
  if (!PrefixInRange(prefixLength)) return std::nullopt;
  return Ipv4Address::MaskFromPrefix(static_cast<unsigned>(prefixLength)).ToString();
}

std::string ProviderGateway(const std::string& ifconfReply,
                            const std::vector<std::string>& subnets) {
  // An unavailable WAN gives an empty gateway, which UnusableGateway refuses.
  if (ifconfReply.find(kNotAvailable) != std::string::npos) return {};
  Ipv4Address address;
  const std::size_t inet = ifconfReply.find("inet");
  const std::size_t netmask =
      inet == std::string::npos ? std::string::npos : ifconfReply.find("netmask", inet);
  // The address lies from five characters after "inet" to two before "netmask"; netmask at least
  // seven past inet keeps that length from going negative.
  if (netmask != std::string::npos && netmask >= inet + 7) {
    const std::string text = replytext::Trimmed(
        ifconfReply.substr(inet + 5, netmask - 2 - (inet + 5)), replytext::kBlanks);
    address = Ipv4Address::Parse(text).value_or(Ipv4Address());
  }
  const int prefix = SubnetPrefix(address, subnets);
  const auto masked = (address.HostOrder() &
                       Ipv4Address::MaskFromPrefix(static_cast<unsigned>(prefix)).HostOrder());
  const auto bytes = Ipv4Address::FromHostOrder(masked).Bytes();
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
         std::to_string(bytes[2]) + ".1";
}

bool UnusableGateway(const std::string& gateway) {
  return gateway.empty() || gateway == "0.0.0.0" || gateway == "0.0.0.1";
}

// Lines are numbered from 1 over every entry, unusable ones included; a reason in why marks a
// line, and prefixLength is set only for a valid one.
std::vector<RouteLine> RouteLines(const std::vector<std::string>& staticRoutes) {
  std::vector<RouteLine> lines;
  int number = 0;
  for (const std::string& text : staticRoutes) {
    RouteLine route;
    route.number = ++number;
    const std::string line = WithoutBlanks(text);
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) {
      route.why = "\"" + text + "\" has no \"/\"";
      lines.push_back(route);
      continue;
    }
    route.network = line.substr(0, slash);
    const std::optional<Ipv4Address> network = Ipv4Address::Parse(route.network);
    const std::optional<int> prefix = Number(line.substr(slash + 1));
    if (!network) {
      route.why = "\"" + route.network + "\" is no IPv4 network";
    } else if (!prefix || !PrefixInRange(*prefix)) {
      route.why = "the prefix length \"" + line.substr(slash + 1) + "\" is not one from 8 to 32";
    } else if ((network->HostOrder() &
                ~Ipv4Address::MaskFromPrefix(static_cast<unsigned>(*prefix)).HostOrder()) != 0) {
      route.why = route.network + " is not the network of /" + std::to_string(*prefix);
    } else {
      route.prefixLength = *prefix;
    }
    lines.push_back(route);
  }
  return lines;
}

std::vector<std::string> DeviceRouteLines(const RouteLine& route, const std::string& gateway) {
  const std::string n = std::to_string(route.number);
  return {"ip ro addrom index " + n, "ip ro addrom name STR" + n,
          "ip ro addrom set " + route.network + "/" + std::to_string(route.prefixLength) + " " +
              gateway + " 1",
          "ip ro addrom save"};
}

bool HostNameOrIpv4(const std::string& text) {
  return Ipv4Address::Parse(text) || accountrules::IsHostName(text);
}

std::optional<UtilityRun> BuildUtilityRun(const std::string& programDir, const std::string& program,
                                          const std::string& params, bool withServer,
                                          const UtilityAccount& account, std::string& why) {
  // The program must be a bare file name in the program folder: not empty, "." or "..", no
  // separator, no control character.
  if (program.empty() || program == "." || program == ".." ||
      program.find_first_of("/\\") != std::string::npos ||
      std::any_of(program.begin(), program.end(),
                  [](unsigned char c) { return std::iscntrl(c) != 0; })) {
    why = "the program \"" + program + "\" is no file name of the program folder";
    return std::nullopt;
  }
  if (withServer && !HostNameOrIpv4(account.server)) {
    why = "the VPN server \"" + account.server + "\" is neither a host name nor an IPv4 address";
    return std::nullopt;
  }
  // The password goes on standard input ended by a newline, so a line break inside it would split
  // it.
  if (account.password.find_first_of("\r\n") != std::string::npos) {
    why = "the password holds a line break";
    return std::nullopt;
  }
  UtilityRun run;
  // The folder and program are joined with nothing between; the arguments follow as program,
  // parameter words, the server when asked, then the login, and the password never goes on the
  // command line.
  run.argv.push_back(programDir + program);
  for (std::string& word : SplitParameters(params)) run.argv.push_back(std::move(word));
  if (withServer) run.argv.push_back(account.server);
  run.argv.push_back(account.login);
  run.input = account.password + "\n";
  return run;
}

}  // namespace vpnroutes
