/*
 * Builds the gateway's WAN script from the wizard's state. ScriptMaker, a wan::ScriptWriter, adds
 * model command lines in a fixed order: DNS relays, DNS servers, WAN load, the nailed-up lines,
 * the connection type's lines, WAN save, and the route slots when asked for. It fills the plan's
 * summary as it goes. The file also parses two console replies, the spoof MAC state and the
 * default route's gateway, and lists the fixed ALG and access lines.
 */
#include "Ordana/steps/gateway/GatewayWanScript.h"

#include <algorithm>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"

namespace gatewaywan {

namespace {

constexpr const char* kSpoofActive = "Spoofmac active: yes";
constexpr const char* kSpoofMacLabel = "Current spoof mac:";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What the set-up writes for the state: the lines in order and the summary beside them.
class ScriptMaker : public wan::ScriptWriter {
 public:
  ScriptMaker(const TSetup& state, const wan::WanTexts& texts) : ScriptWriter(state, texts) {}

  GatewayScript Make(const ScriptRoutes& routes) {
    // When Begin returns false, the script is returned with nothing more added.
    if (!Begin(KnownWanType(s_.WanType))) return std::move(out_);
    for (const char* key : {"LAN_RELAY0", "LAN_RELAY1", "LAN_RELAY2"}) Optional("DNS", key);
    Dns();
    Line("WAN", "LOAD");
    Line("NAILEDUP", "LOAD");
    Line("NAILEDUP", "YES");
    Line("NAILEDUP", "SAVE");
    Connection();
    Line("WAN", "SAVE");
    // Route slot lines start at kFirstRouteSlot, use the gateway given in routes, and record
    // left-out commands in the plan's leftOut.
    if (routes.write)
      wan::AddRouteSlotLines(out_.lines, out_.plan.leftOut, s_, routes.gate, kFirstRouteSlot);
    return std::move(out_);
  }

 private:
  // A dynamic address, or one set to automatic DNS, writes the DYNAMIC keys and summarises all
  // three servers as automatic. In manual mode, up to three typed servers are written; in tariff
  // mode, only the tariff's two, with the third summarised as not used. For example, manual mode
  // with Dns2 empty writes STATIC0 and STATIC2 but no STATIC1.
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
    if (Manual()) {
      server("STATIC0", ip.Dns1);
      server("STATIC1", ip.Dns2);
      server("STATIC2", ip.Dns3);
      sum.SetDns(ip.Dns1, ip.Dns2, ip.Dns3);
      return;
    }
    server("STATIC0", s_.Dns1);
    server("STATIC1", s_.Dns2);
    sum.SetDns(s_.Dns1, s_.Dns2, t_.notUsed);
  }

  // The static address: typed in manual mode, the tariff's otherwise. Summarised either way.
  struct Address {
    std::string ip, mask, gate;
  };
  // The address is passed to wan::CheckStaticWan before any of it enters the summary.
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

  void Account(const std::string& manualLogin, const std::string& manualPassword) {
    wan::AddAccountLines(out_.lines, out_.plan, s_, manualLogin, manualPassword);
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
    switch (s_.WanType) {
      case kEthernet:
        Line("WAN", "ENCAP_ENET");
        WanAddressing();
        return;
      case kPppoe:
        Line("WAN", "ENCAP_PPPOE");
        WanAddressing();
        // For PPPoE the addressing lines come first, then the account lines, then the service
        // name.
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
    // In manual mode a service name is written only when the user chose one. In tariff mode the
    // server field is used, and it is recorded in pppoeServiceName rather than in the summary.
    if (Manual() && s_.WanPppoe.UseServiceName) {
      Line("WAN", "PPPOE_SERVICE", s_.WanPppoe.ServiceName);
      out_.plan.summary.serviceName = s_.WanPppoe.ServiceName;
    } else if (!Manual() && !s_.WanVpn.Server.empty()) {
      // A tariff names its PPPoE service in the server field.
      Line("WAN", "PPPOE_SERVICE", s_.WanVpn.Server);
      out_.plan.pppoeServiceName = s_.WanVpn.Server;
    }
  }
};

}  // namespace

bool KnownWanType(int wanType) {
  return wanType == kEthernet || wanType == kPppoe || wanType == kPptp;
}

std::optional<std::string> ReadSpoofMac(const std::string& reply) {
  // Both the "active" text and the label must appear; otherwise there is no spoof MAC.
  if (reply.find(kSpoofActive) == std::string::npos) return std::nullopt;
  const std::size_t label = reply.find(kSpoofMacLabel);
  if (label == std::string::npos) return std::nullopt;
  // One character after the label, the space, is skipped. std::min keeps the start within the
  // reply when the label ends the text. The value runs to the line end without further trimming;
  // for example, "Current spoof mac: 00:11:22:33:44:55\r\n" gives the MAC alone.
  const std::size_t from = std::min(reply.size(), label + std::string(kSpoofMacLabel).size() + 1);
  const std::size_t end = reply.find_first_of("\r\n", from);
  return reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::optional<std::string> ParseRouteGate(const std::string& routeList) {
  // Only the first "default" is used, and the first kWanName after it. The word after the blanks
  // that follow must pass wan::IsGatewayAddress, or the result is none.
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

std::vector<ScriptLine> AlgLines() {
  // Each ALG line is a model key with no value.
  return {{"OTHER_COMMANDS", "ALG_FTP_DISABLE", std::nullopt, false},
          {"OTHER_COMMANDS", "ALG_H323_DISABLE", std::nullopt, false},
          {"OTHER_COMMANDS", "ALG_SIP_DISABLE", std::nullopt, false}};
}

std::vector<ScriptLine> AccessLines() {
  const auto line = [](const char* key, std::optional<std::string> value = std::nullopt) {
    return ScriptLine{"OTHER_COMMANDS", key, std::move(value), false};
  };
  // The access keys sit between ACC_LOAD and ACC_SAVE. The NAT session line comes before them and
  // NETBIOS_OFF after them.
  return {line("IP_NAT_SESSION"), line("ACC_LOAD"),      line("ACC_TELNET", "2"),
          line("ACC_FTP", "2"),   line("ACC_HTTP", "2"), line("ACC_ICMP", "0"),
          line("ACC_SNTP", "2"),  line("ACC_DNS", "2"),  line("ACC_SAVE"),
          line("NETBIOS_OFF")};
}

}  // namespace gatewaywan
