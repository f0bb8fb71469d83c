/*
 * Reads the 9108 routers' console replies and builds their WAN script. Lines splits a reply;
 * ValueAfter and the readers built on it take labelled values and keep only plain IPv4 addresses.
 * ReadStateLine finds the PPP progress line, and PppStatePoll turns successive readings into the
 * verdicts 1, 5 or 3. ScriptMaker, a wan::ScriptWriter, appends model command lines to out_ in a
 * fixed order. Its check calls throw before any script is returned when a value cannot be written.
 */
#include "Ordana/steps/line9108/Line9108Wan.h"

#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/steps/shared/AccountRules.h"

#include <algorithm>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/Ipv4Address.h"

namespace line9108 {

namespace {

constexpr const char* kAddressLabel = "IP address :";
constexpr const char* kPppAddressLabel = "PPP IP address :";
constexpr const char* kGateLabel = "Default gateway :";
constexpr const char* kStaticMode = "Address mode : Static";
constexpr const char* kDnsModeLabel = "DNS Mode :";
// Lines looked at for the progress line, after the one skipped.
constexpr int kStateLinesLooked = 12;

// The lines of a reply, their line ends dropped. A line ends at a CR or an LF; the CRs before an
// LF and that LF are one end.
std::vector<std::string> Lines(const std::string& reply) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // The "<=" gives a reply ending in a line end a last, empty line, and an empty reply one empty
  // line: "a\n" gives ["a", ""].
  while (from <= reply.size()) {
    const std::size_t end = reply.find_first_of("\r\n", from);
    lines.push_back(reply.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    // Any run of CRs and then at most one LF are skipped as one end: "a\r\r\nb" gives ["a","b"],
    // but "a\n\nb" gives ["a","","b"].
    from = end;
    while (from < reply.size() && reply[from] == '\r') ++from;
    if (from < reply.size() && reply[from] == '\n') ++from;
  }
  return lines;
}

bool IsAddress(const std::string& text) {
  // Both the plain dotted form and a successful parse are required.
  return wan::IsPlainIpv4(text) && platform::net::Ipv4Address::Parse(text).has_value();
}

std::optional<std::string> AddressOrNone(const std::string& text) {
  if (!IsAddress(text)) return std::nullopt;
  return text;
}

class ScriptMaker : public wan::ScriptWriter {
 public:
  ScriptMaker(const TSetup& state, const wan::WanTexts& texts) : ScriptWriter(state, texts) {}

  Script Make(const std::optional<std::string>& routeGate) {
    // When Begin refuses the type, out_ goes back without any line from this maker.
    if (!Begin(KnownWanType(s_.WanType))) return std::move(out_);
    // The route list is cleared first, so only the routes written below stay on the router.
    Line("WAN_SROUTE", "CLEAR_ALL", std::nullopt, wan::shown::kRoutesCleared);
    Line("WAN_SROUTE", "ENABLE");
    Line("WAN", "UPNP_DISABLE");
    Dns();
    Addressing();
    Connection();
    // Routes need a gateway, and are never written for PPPoE without a WAN IP.
    if (routeGate && !NoWanIp()) Routes(*routeGate);
    return std::move(out_);
  }

 private:
  bool NoWanIp() const { return s_.WanType == kPppoe && s_.WanPppoe.NoWanIp; }

  // The DNS line: "auto", or "manual" and the servers given.
  void Dns() {
    const TWLAN_IP& ip = s_.WanIpSettings;
    wan::WanSummary& sum = out_.plan.summary;
    // A dynamic address, or a static one with automatic DNS, gets "auto" and all three summary
    // servers read automatic.
    if (!ip.Static || ip.DnsAuto) {
      Line("WAN", "DNS", "auto", wan::shown::kDns);
      sum.dns1 = sum.dns2 = sum.dns3 = t_.automatic;
      return;
    }
    std::vector<std::string> servers;
    // The page's third server of a tariff reads "not used".
    wan::ShownValues shows = wan::shown::kDns;
    // Manual mode sends the three typed servers. Tariff mode sends the tariff's two, shows the
    // third as not used and marks only the first two on the result page.
    if (Manual()) {
      servers = {ip.Dns1, ip.Dns2, ip.Dns3};
      sum.SetDns(ip.Dns1, ip.Dns2, ip.Dns3);
    } else {
      servers = {s_.Dns1, s_.Dns2};
      sum.SetDns(s_.Dns1, s_.Dns2, t_.notUsed);
      shows = wan::shown::kDns1 | wan::shown::kDns2;
    }
    std::string listed;
    for (const std::string& server : servers) {
      if (server.empty()) continue;
      wan::CheckDottedAddress("DNS server", server);
      listed += " " + server;
    }
    if (listed.empty()) {
      // No server given: the router takes its servers automatically, and the result page says so.
      Line("WAN", "DNS", "auto", wan::shown::kDns);
      sum.dns1 = sum.dns2 = sum.dns3 = t_.automatic;
      return;
    }
    Line("WAN", "DNS", "manual" + listed, shows);
  }

  void Addressing() {
    wan::WanSummary& sum = out_.plan.summary;
    if (!s_.WanIpSettings.Static) {
      Line("WAN_PPP", "DYNAMIC", {}, wan::shown::kAddress);
      sum.wanIp = sum.wanMask = sum.wanGate = t_.automatic;
      return;
    }
    const TWLAN_IP& ip = s_.WanIpSettings;
    // Manual mode takes the typed address, mask and gateway, tariff mode the tariff's fixed ones;
    // all three are checked before the line is added.
    const std::string address = Manual() ? ip.Ip : s_.FixedWanIp;
    const std::string mask = Manual() ? ip.Mask : s_.FixedWanMask;
    const std::string gate = Manual() ? ip.Gate : s_.FixedWanGate;
    wan::CheckStaticWan(address, mask, gate);
    Line("WAN_PPP", "STATIC", address + " " + mask + " " + gate, wan::shown::kAddress);
    sum.wanIp = address;
    sum.wanMask = mask;
    sum.wanGate = gate;
  }

  // The account: the type's own fields in manual mode (kept then as the channel's login), the
  // tariff's otherwise; the result page gets the login and, in place of the password, its mask.
  void Account(const std::string& manualLogin, const std::string& manualPassword) {
    const std::string& login = Manual() ? manualLogin : s_.ChannelLogin;
    const std::string& password = Manual() ? manualPassword : s_.ChannelPassword;
    // Both words are checked, and the account as a whole, before either line is added; an empty
    // password puts an empty summary text in place of the mask.
    accountrules::CheckWord("login", login);
    accountrules::CheckWord("password", password);
    accountrules::CheckAccountGiven(login, password);
    Line("WAN_PPP", "AUTH_USER", login, wan::shown::kLogin);
    Line("WAN_PPP", "AUTH_PASS", password, wan::shown::kPassword);
    out_.plan.summary.login = login;
    out_.plan.summary.password = password.empty() ? std::string() : wan::kPasswordMask;
    // Only a manually typed account is carried in the plan for the state.
    if (Manual()) {
      out_.plan.login = login;
      out_.plan.password = password;
    }
  }

  void Server(const char* key, const std::string& server) {
    accountrules::CheckTunnelServer(server);
    Line("WAN_PPP", key, server, wan::shown::kVpnServer);
    out_.plan.summary.vpnServer = server;
  }

  void Connection() {
    wan::WanSummary& sum = out_.plan.summary;
    const TWLAN_PPTP& vpn = s_.WanVpn;
    const std::string providerAuth = PppAuthName(s_.ChannelAuthType);
    switch (s_.WanType) {
      case kEthernet:
        Line("WAN_PPP", "NONE");
        sum.login = sum.password = sum.serviceName = sum.vpnServer = std::string();
        return;
      case kPppoe: {
        // For PPPoE without a WAN IP, "WAN NONE" goes before the PPPoE line.
        if (s_.WanPppoe.NoWanIp) Line("WAN", "NONE");
        Line("WAN_PPP", "PPPoE");
        // By hand the service name is the one typed on the PPPoE page (a tunnel server typed on
        // another page is no service name); the provider's comes in the VPN server field.
        const TWLAN_PPPoE& pppoe = s_.WanPppoe;
        // In tariff mode the service name comes from the VPN server field; manually it comes from
        // the PPPoE page, and only if its use is ticked.
        const std::string service = !Manual()              ? s_.WanVpn.Server
                                    : pppoe.UseServiceName ? pppoe.ServiceName
                                                           : std::string();
        // An empty service name is sent as a literal pair of quotes, so the line still carries a
        // value; the summary keeps it empty.
        Line("WAN_PPP", "SERVICE_NAME", service.empty() ? std::string("\"\"") : service,
             wan::shown::kServiceName);
        sum.serviceName = service;
        Account(s_.WanPppoe.Login, s_.WanPppoe.Password);
        // The tariff's authentication gets no page marks. Manually, safe mode means CHAP with
        // encryption shown as yes, otherwise PAP with no.
        if (!Manual()) {
          Line("WAN_PPP", "AUTH_TYPE", providerAuth);
        } else if (s_.WanPppoe.SafeMode) {
          Line("WAN_PPP", "AUTH_TYPE", "chap", wan::shown::kAuthType | wan::shown::kEncryption);
          sum.authType = "CHAP";
          sum.encryption = t_.yes;
        } else {
          Line("WAN_PPP", "AUTH_TYPE", "pap", wan::shown::kAuthType | wan::shown::kEncryption);
          sum.authType = "PAP";
          sum.encryption = t_.no;
        }
        return;
      }
      case kPptp:
        Line("WAN_PPP", "PPTP");
        Server("PPTP_SERVER", vpn.Server);
        Account(vpn.Login, vpn.Password);
        Line("WAN_PPP", "AUTH_TYPE", Manual() ? PppAuthName(vpn.AuthType) : providerAuth);
        // Tariff mode always sends MPPE "none"; manual mode maps the page's encryption code.
        Line("WAN_PPP", "AUTH_MPPE", Manual() ? MppeName(vpn.Encryption) : std::string("none"));
        return;
      case kL2tp:
        Line("WAN_PPP", "L2TP");
        Server("L2TP_SERVER", vpn.Server);
        Account(vpn.Login, vpn.Password);
        // Manual L2TP sends authentication "auto" and has no encryption line.
        Line("WAN_PPP", "AUTH_TYPE", Manual() ? std::string("auto") : providerAuth);
        return;
    }
  }

  void Routes(const std::string& gate) {
    // A gateway that is refused adds its reason to leftOut, and no route line is written.
    if (std::optional<std::string> refused = wan::GatewayRefused(gate)) {
      out_.plan.leftOut.push_back(std::move(*refused));
      return;
    }
    // WritableRoutes may add more refusals to leftOut; each accepted route becomes "ADD <net>
    // <bits> <gate>".
    for (const TSRoute* route : wan::WritableRoutes(s_.Routes, out_.plan.leftOut))
      out_.lines.push_back({"WAN_SROUTE", "ADD", route->Net + " " + route->Bits + " " + gate, false,
                            wan::shown::kRoutes, wan::ListedRoute(*route)});
  }
};

}  // namespace

bool KnownWanType(int wanType) { return wanType >= kEthernet && wanType <= kL2tp; }

std::string PppAuthName(int code) {
  switch (code) {
    case 0:
      return "pap";
    case 1:
      return "chap";
    case 2:
      return "mschap1";
    case 3:
      return "mschap2";
    default:
      return "auto";
  }
}

std::string MppeName(int code) {
  switch (code) {
    case 1:
      return "auto";
    case 2:
      return "40";
    case 3:
      return "56";
    case 4:
      return "128";
    default:
      return "none";
  }
}

std::string ValueAfter(const std::string& reply, const std::string& label) {
  const std::optional<std::string> value =
      replytext::ValueAfter(reply, label, replytext::LineEnd::Optional);
  // A missing label gives an empty string, not nullopt.
  return value ? replytext::Trimmed(*value, replytext::kBlanks) : std::string();
}

std::optional<std::string> ReadStatusAddress(const std::string& reply) {
  return AddressOrNone(ValueAfter(reply, kAddressLabel));
}

std::optional<std::string> ReadStatusGateway(const std::string& reply) {
  return wan::GatewayAddress(ValueAfter(reply, kGateLabel));
}

bool ShowsStaticMode(const std::string& reply) {
  return reply.find(kStaticMode) != std::string::npos;
}

std::string ReadWanAddress(const std::string& reply, bool ppp) {
  const std::string address = ValueAfter(reply, ppp ? kPppAddressLabel : kAddressLabel);
  // A missing or malformed address is given as an empty string here, unlike ReadStatusAddress.
  return IsAddress(address) ? address : std::string();
}

bool LinkSuccess(const std::string& reply) {
  return reply.find("Link Success") != std::string::npos;
}

bool LinkFail(const std::string& reply) { return reply.find("Link Fail") != std::string::npos; }

std::string ReadStateLine(const std::string& reply) {
  const std::vector<std::string> lines = Lines(reply);
  const auto marker = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find(kDnsModeLabel) != std::string::npos;
  });
  if (marker == lines.end()) return {};
  const std::size_t first = static_cast<std::size_t>(marker - lines.begin()) + 2;
  const std::size_t last = std::min(lines.size(), first + kStateLinesLooked);
  for (std::size_t i = first; i < last; ++i)
    if (!lines[i].empty() && lines[i].front() == '-') return lines[i];
  return {};
}

int CountMarks(const std::string& text, const std::string& mark) {
  return wan::CountOccurrences(text, mark);
}

bool ShowsConnected(const std::string& text) {
  // "-3-1" is connected (no 0 after the last 1), "-1-0" and "-10" are not, and a text without a 1
  // is never connected.
  const std::size_t one = text.rfind('1');
  return one != std::string::npos && text.find('0', one) == std::string::npos;
}

PppStatePoll::PppStatePoll(const std::string& firstReply) {
  const std::string line = ReadStateLine(firstReply);
  // Without the marker the start is left to the first poll that shows it.
  started_ = firstReply.find(kDnsModeLabel) != std::string::npos;
  // Only characters after the first reading's length count as added later.
  from_ = line.size();
  if (ShowsConnected(line)) first_ = 1;
}

std::optional<int> PppStatePoll::Take(const std::string& reply) {
  // Every call counts as a poll, including the one that only makes the start.
  ++polls_;
  const std::string line = ReadStateLine(reply);
  // A first reading that showed no status (unanswered) marked no start: the first poll that
  // shows it is read as that reading, so that entries from before the check decide nothing.
  if (!started_ && reply.find(kDnsModeLabel) != std::string::npos) {
    started_ = true;
    from_ = line.size();
    if (ShowsConnected(line)) return 1;
  }
  // A line that came back shorter (the router started its connection again) is read from its
  // own length on.
  from_ = std::min(from_, line.size());
  const std::string added = line.substr(from_);
  // Only the last two added characters decide the connection, so a 1 from an older entry followed
  // by a 0 does not count.
  const std::string lastTwo = added.substr(added.size() < 2 ? 0 : added.size() - 2);
  if (ShowsConnected(lastTwo)) return 1;
  const int refused = CountMarks(added, "-5");
  // Refused (5) if "-5" was added twice, if a 5 is among the last two characters, or if it was
  // added once and five polls have passed: an added "-3-5" gives 5 at once.
  if (refused > 1 || lastTwo.find('5') != std::string::npos || (refused >= 1 && polls_ >= 5))
    return 5;
  // Undecided (3) only once kMaxPolls polls passed with no verdict; before that nullopt asks for
  // another poll.
  if (polls_ >= kMaxPolls) return 3;
  return std::nullopt;
}

internetcheck::VerdictNames VerdictNames() {
  return {.noWanAddress = "DeviceNotResponse", .paired = false};
}

Script BuildScript(const TSetup& state, const std::optional<std::string>& routeGate,
                   const wan::WanTexts& texts) {
  // A new maker for each call, so no lines are carried over between scripts.
  return ScriptMaker(state, texts).Make(routeGate);
}

}  // namespace line9108
