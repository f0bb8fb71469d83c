/*
 * Turns the wizard state into a gateway console script and reads two kinds of device reply.
 * ScriptMaker walks the state once and emits ScriptLine records (section, key, optional value,
 * optional flag) in the order the device needs them, while filling the plan's summary for the
 * result page. RenderScript then maps each record through a command lookup into console text,
 * appending the value to the last expanded line. AlgLines, AccessLines and ClearSlotLines give
 * fixed scripts built the same way. ReadSpoofMac and ParseRouteGate pull single values out of
 * console replies and return nothing when the expected text is absent.
 */
#include "Ordana/steps/voip/GatewayWanScript.h"

#include <algorithm>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/ConsoleText.h"

namespace gatewaywan {

namespace {

// ReadSpoofMac returns nothing unless the reply holds this exact text, even if the label below is
// present.
constexpr const char* kSpoofActive = "Spoofmac active: yes";
constexpr const char* kSpoofMacLabel = "Current spoof mac:";

// Only space and tab count; line breaks are left to find_first_of, which ends the gateway word at
// them.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What the set-up writes for the state: the lines in order and the summary beside them.
class ScriptMaker {
 public:
  // Keeps references to state and texts, so the maker must not outlive them; Make moves out_ away,
  // so each maker is used for one call.
  ScriptMaker(const TSetup& state, const wan::WanTexts& texts) : s_(state), t_(texts) {}

  GatewayScript Make(const ScriptRoutes& routes) {
    // An unknown type yields a flagged plan with no lines at all, not even the DNS ones.
    if (!KnownWanType(s_.WanType)) {
      out_.plan.unknownType = true;
      return std::move(out_);
    }
    // Relay lines are optional: written only when the lookup has a command for them, and never
    // reported as missing.
    for (const char* key : {"LAN_RELAY0", "LAN_RELAY1", "LAN_RELAY2"}) Optional("DNS", key);
    Dns();
    wan::WanSummary& sum = out_.plan.summary;
    // Fields that only PPPoE or PPTP fill later start as the "not used" text, so an Ethernet
    // summary shows them that way.
    sum.vpnServer = sum.serviceName = sum.login = sum.password = sum.authType = sum.encryption =
        t_.notUsed;
    // The connection's lines land between WAN LOAD and WAN SAVE, after the nailed-up setting has
    // been loaded, set and saved.
    Line("WAN", "LOAD");
    Line("NAILEDUP", "LOAD");
    Line("NAILEDUP", "YES");
    Line("NAILEDUP", "SAVE");
    Connection();
    Line("WAN", "SAVE");
    // Routes come after the WAN is saved, and only when the caller asks for them.
    if (routes.write) Routes(routes.gate);
    return std::move(out_);
  }

 private:
  // A line without a value is sent as the bare command; not optional, so RenderScript reports it
  // when the lookup lacks it.
  void Line(const char* section, const std::string& key,
            std::optional<std::string> value = std::nullopt) {
    out_.lines.push_back({section, key, std::move(value), false});
  }
  void Optional(const char* section, const std::string& key) {
    out_.lines.push_back({section, key, std::nullopt, true});
  }
  bool Manual() const { return s_.ManualMode; }

  void Dns() {
    const TWLAN_IP& ip = s_.WanIpSettings;
    wan::WanSummary& sum = out_.plan.summary;
    // Only a static address with servers of its own writes them; typed servers of a dynamic
    // address are not looked at.
    if (!ip.Static || ip.DnsAuto) {
      for (const char* key : {"DYNAMIC0", "DYNAMIC1", "DYNAMIC2"}) Optional("DNS", key);
      sum.dns1 = sum.dns2 = sum.dns3 = t_.automatic;
      return;
    }
    const auto server = [&](const char* key, const std::string& address) {
      if (!address.empty()) Line("DNS", key, address);
    };
    // Manual mode writes up to three typed servers, skipping empty ones, yet the summary shows all
    // three as typed, empty ones included.
    if (Manual()) {
      server("STATIC0", ip.Dns1);
      server("STATIC1", ip.Dns2);
      server("STATIC2", ip.Dns3);
      sum.dns1 = ip.Dns1;
      sum.dns2 = ip.Dns2;
      sum.dns3 = ip.Dns3;
      return;
    }
    // The tariff gives only two servers; the third slot is summarised as not used.
    server("STATIC0", s_.Dns1);
    server("STATIC1", s_.Dns2);
    sum.dns1 = s_.Dns1;
    sum.dns2 = s_.Dns2;
    sum.dns3 = t_.notUsed;
  }

  // The static address: typed in manual mode, the tariff's otherwise. Summarised either way.
  struct Address {
    std::string ip, mask, gate;
  };
  // The chosen triple is passed to wan::CheckStaticWan before it is summarised and returned.
  Address StaticAddress() {
    const TWLAN_IP& ip = s_.WanIpSettings;
    Address address = Manual() ? Address{ip.Ip, ip.Mask, ip.Gate}
                               : Address{s_.FixedWanIp, s_.FixedWanMask, s_.FixedWanGate};
    wan::CheckStaticWan(address.ip, address.mask, address.gate);
    wan::WanSummary& sum = out_.plan.summary;
    sum.wanIp = address.ip;
    sum.wanMask = address.mask;
    sum.wanGate = address.gate;
    return address;
  }
  void Automatic() {
    wan::WanSummary& sum = out_.plan.summary;
    sum.wanIp = sum.wanMask = sum.wanGate = t_.automatic;
  }

  // The account: the type's own fields in manual mode (kept as the channel's login there), the
  // tariff's otherwise.
  void Account(const std::string& manualLogin, const std::string& manualPassword) {
    const std::string login = Manual() ? manualLogin : s_.ChannelLogin;
    const std::string password = Manual() ? manualPassword : s_.ChannelPassword;
    Line("WAN", "PPP_USER", login);
    Line("WAN", "PPP_PASS", password);
    wan::WanPlan& plan = out_.plan;
    plan.summary.login = login;
    // The result page is written to a file and may be shown to others: never the password.
    plan.summary.password = password.empty() ? std::string() : wan::kPasswordMask;
    // Only manual values are copied into the plan's own login and password; tariff values reach
    // the summary alone.
    if (Manual()) {
      plan.login = login;
      plan.password = password;
    }
  }

  // Ethernet and PPPoE address the WAN alike: a static address in one line, or dynamic.
  void WanAddressing() {
    if (s_.WanIpSettings.Static) {
      const Address a = StaticAddress();
      Line("WAN", "STATIC");
      Line("WAN", "WAN_IP", a.ip + " " + a.mask + " " + a.gate);
    } else {
      Line("WAN", "DYNAMIC");
      Automatic();
    }
  }

  void Connection() {
    // Make has already returned for any other type, so only these three cases are reached here.
    switch (s_.WanType) {
      case kEthernet:
        Line("WAN", "ENCAP_ENET");
        WanAddressing();
        return;
      case kPppoe:
        Line("WAN", "ENCAP_PPPOE");
        WanAddressing();
        Account(s_.WanPppoe.Login, s_.WanPppoe.Password);
        ServiceName();
        return;
      case kPptp:
        Line("WAN", "ENCAP_PPTP");
        if (s_.WanIpSettings.Static) {
          const Address a = StaticAddress();
          Line("WAN", "VPN_IP_STATIC", "ip " + a.ip + " remip " + a.gate + " remmask " + a.mask);
        } else {
          Line("WAN", "VPN_IP_DYNAMIC");
          Automatic();
        }
        Line("WAN", "PPTP_SERVER", s_.WanVpn.Server);
        out_.plan.summary.vpnServer = s_.WanVpn.Server;
        Account(s_.WanVpn.Login, s_.WanVpn.Password);
        return;
    }
  }

  void ServiceName() {
    // The typed service name is written only when its flag is on; the summary records the manual
    // name, the plan's pppoeServiceName the tariff's.
    if (Manual() && s_.WanPppoe.UseServiceName) {
      Line("WAN", "PPPOE_SERVICE", s_.WanPppoe.ServiceName);
      out_.plan.summary.serviceName = s_.WanPppoe.ServiceName;
    } else if (!Manual() && !s_.WanVpn.Server.empty()) {
      // A tariff names its PPPoE service in the server field.
      Line("WAN", "PPPOE_SERVICE", s_.WanVpn.Server);
      out_.plan.pppoeServiceName = s_.WanVpn.Server;
    }
  }

  void Routes(const std::string& gate) {
    wan::WanPlan& plan = out_.plan;
    // A refused gateway writes no route at all and leaves one reason in leftOut.
    if (std::optional<std::string> refused = wan::GatewayRefused(gate)) {
      plan.leftOut.push_back(std::move(*refused));
      return;
    }
    // Each route keeps its slot by its place in the list, a route left out included.
    int slot = kFirstRouteSlot - 1;
    for (const auto& route : s_.Routes) {
      ++slot;
      if (!route) continue;
      if (std::optional<std::string> refused = wan::RouteRefused(route->Net, route->Bits)) {
        plan.leftOut.push_back(std::move(*refused));
        continue;
      }
      const int bits = TXMLProvider::MaskToBits(route->Bits);
      // MaskToBits giving 0 is taken as a mask that is no prefix.
      if (bits == 0) {
        plan.leftOut.push_back("A static route whose mask is no prefix is left out: " + route->Net +
                               " " + route->Bits);
        continue;
      }
      const std::string n = std::to_string(slot);
      Line("STROUTE", "LOAD", n);
      Line("STROUTE", "NAME", n);
      Line("STROUTE", "ACTIVE_YES");
      Line("STROUTE", "DEST", route->Net + "/" + std::to_string(bits) + " " + gate);
      Line("STROUTE", "SAVE");
    }
  }

  const TSetup& s_;
  const wan::WanTexts& t_;
  GatewayScript out_;
};

}  // namespace

// Only these three constants are accepted; Make returns early for anything else.
bool KnownWanType(int wanType) {
  return wanType == kEthernet || wanType == kPppoe || wanType == kPptp;
}

// Takes the text after the label and one more character up to the line's end; std::min makes a
// label at the reply's very end give an empty string.
std::optional<std::string> ReadSpoofMac(const std::string& reply) {
  if (reply.find(kSpoofActive) == std::string::npos) return std::nullopt;
  const std::size_t label = reply.find(kSpoofMacLabel);
  if (label == std::string::npos) return std::nullopt;
  const std::size_t from = std::min(reply.size(), label + std::string(kSpoofMacLabel).size() + 1);
  const std::size_t end = reply.find_first_of("\r\n", from);
  return reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Finds the first "default", then the first kWanName after it (possibly on a later line), skips
// blanks and takes the next word; only a word IsGatewayAddress accepts is returned.
std::optional<std::string> ParseRouteGate(const std::string& routeList) {
  const std::size_t route = routeList.find("default");
  if (route == std::string::npos) return std::nullopt;
  const std::size_t wan = routeList.find(kWanName, route);
  if (wan == std::string::npos) return std::nullopt;
  std::size_t from = wan + std::string(kWanName).size();
  while (from < routeList.size() && IsBlank(routeList[from])) ++from;
  const std::size_t end = routeList.find_first_of(" \t\r\n", from);
  const std::string gate =
      routeList.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (!wan::IsGatewayAddress(gate)) return std::nullopt;
  return gate;
}

GatewayScript BuildGatewayScript(const TSetup& state, const ScriptRoutes& routes,
                                 const wan::WanTexts& texts) {
  return ScriptMaker(state, texts).Make(routes);
}

// None of these lines is optional, so a lookup lacking one reports it as missing.
std::vector<ScriptLine> AlgLines() {
  return {{"OTHER_COMMANDS", "ALG_FTP_DISABLE", std::nullopt, false},
          {"OTHER_COMMANDS", "ALG_H323_DISABLE", std::nullopt, false},
          {"OTHER_COMMANDS", "ALG_SIP_DISABLE", std::nullopt, false}};
}

// Every value here is fixed; only the lookup decides the command text.
std::vector<ScriptLine> AccessLines() {
  const auto line = [](const char* key, std::optional<std::string> value = std::nullopt) {
    return ScriptLine{"OTHER_COMMANDS", key, std::move(value), false};
  };
  return {line("IP_NAT_SESSION"), line("ACC_LOAD"),      line("ACC_TELNET", "2"),
          line("ACC_FTP", "2"),   line("ACC_HTTP", "2"), line("ACC_ICMP", "0"),
          line("ACC_SNTP", "2"),  line("ACC_DNS", "2"),  line("ACC_SAVE"),
          line("NETBIOS_OFF")};
}

// Loads the slot, marks it inactive and saves it, leaving any later slot untouched.
std::vector<ScriptLine> ClearSlotLines(int slot) {
  return {{"STROUTE", "LOAD", std::to_string(slot), false},
          {"STROUTE", "ACTIVE_NO", std::nullopt, false},
          {"STROUTE", "SAVE", std::nullopt, false}};
}

// A missing or empty command is skipped; only non-optional ones are listed as "SECTION/KEY" and
// rendering goes on. A control character in a value throws, so no lines are returned at all.
wan::RenderedPlan RenderScript(const std::vector<ScriptLine>& lines,
                               const wan::CommandLookup& lookup) {
  wan::RenderedPlan out;
  for (const ScriptLine& line : lines) {
    const std::optional<std::string> text = lookup(line.section, line.key);
    if (!text || text->empty()) {
      if (!line.optional) out.missing.push_back(line.section + "/" + line.key);
      continue;
    }
    // The value names only its command, never itself: it may be a password.
    if (line.value && platform::net::HasControlCharacter(*line.value))
      throw CommandValueError("the value of " + line.section + "/" + line.key +
                              " holds a control character and cannot go into a console command");
    TComX command;
    command.AddLine(*text);
    std::vector<std::string> parts = command.Expand();
    // An expansion of no lines still yields one, so a value has a line to join; that line then
    // starts with the blank.
    if (parts.empty()) parts.emplace_back();
    if (line.value) parts.back() += " " + *line.value;
    for (std::string& part : parts) out.lines.push_back(std::move(part));
  }
  return out;
}

}  // namespace gatewaywan
