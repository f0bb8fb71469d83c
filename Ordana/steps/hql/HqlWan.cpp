/*
 * Reads the HQL router's console replies (clone MAC, route gateway, WAN address) and builds the
 * WAN set-up script for a TSetup. ScriptMaker, a wan::ScriptWriter, adds lines in one fixed order:
 * WAN index, encapsulation, save and dial; route-slot clearing; UPnP and IGMP; 802.1X; DNS; L2TP
 * off; the connection for the WAN type; save and dial again; routes; and for PPPoE the service
 * name. While adding the lines it fills the summary the result page shows. Values are checked as
 * their lines are built. The readers give nullopt or empty text when a label is absent or its
 * value does not parse.
 */
#include "Ordana/steps/hql/HqlWan.h"

#include "Ordana/steps/shared/AccountRules.h"

#include <algorithm>
#include <cctype>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/Ipv4Address.h"

namespace hqlwan {

namespace {

constexpr const char* kClone720Label = "Now: Clone MAC Address";
constexpr const char* kGateLabel = "PHY IP Gateway IP = ";
constexpr const char* kPppAddressLabel = "PPP IP Address = ";
constexpr const char* kPhyAddressLabel = "PHY IP Address = ";

// Only space and tab count as blanks; line ends are cut by LineFrom.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimEnd(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// The rest of the line from position from on, blanks at its end dropped.
std::string LineFrom(const std::string& reply, std::size_t from) {
  // Clamping keeps substr from throwing when a label ends the reply: from equal to size gives
  // empty text.
  from = std::min(from, reply.size());
  const std::size_t end = reply.find_first_of("\r\n", from);
  return TrimEnd(reply.substr(from, end == std::string::npos ? std::string::npos : end - from));
}

std::optional<std::string> MacOrNone(std::string text) {
  if (!macclone::IsMacDigits(text)) return std::nullopt;
  return text;
}

bool IsAddress(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

// What the set-up writes for the state: the lines in order and the summary beside them.
class ScriptMaker : public wan::ScriptWriter {
 public:
  ScriptMaker(const TSetup& state, const wan::WanTexts& texts, const wan::CommandLookup& lookup)
      : ScriptWriter(state, texts), lookup_(lookup) {}

  HqlScript Make(const ScriptRoutes& routes) {
    // An unknown WanType returns out_ with none of the lines below.
    if (!Begin(KnownWanType(s_.WanType))) return std::move(out_);
    for (const char* key : {"INDEX", "ENCAP_ENET", "SAVE", "DIAL"}) Line("WAN", key);
    // Every slot from 1 to kRouteSlots is cleared before the connection lines; new routes go in
    // only after the second save and dial, from kFirstRouteSlot.
    for (int slot = 1; slot <= kRouteSlots; ++slot)
      for (wan::ScriptLine& line : wan::ClearSlotLines(slot)) out_.lines.push_back(line);
    for (const char* key : {"LOAD", "CONFIG", "FIREWALL", "SAVE"}) Line("UPNP", key);
    Line("IGMP", "IGMP2");
    Dot1x();
    Dns();
    Line("L2TP", "ACTIVE_OFF");
    Connection();
    Line("WAN", "SAVE");
    Line("WAN", "DIAL");
    if (routes.write)
      wan::AddRouteSlotLines(out_.lines, out_.plan.leftOut, s_, routes.gate, kFirstRouteSlot);
    // PPPoE only: the service name, and DHCP off when the account asks for no WAN address, come
    // after the routes.
    if (s_.WanType == kPppoe) {
      ServiceName();
      if (s_.WanPppoe.NoWanIp) Line("IP_DHCP", "OFF");
    }
    return std::move(out_);
  }

 private:
  // A command the lookup lacks, or gives as empty text, counts as absent.
  bool HasCommand(const char* section, const char* key) const {
    const std::optional<std::string> text = lookup_(section, key);
    return text && !text->empty();
  }

  void Dot1x() {
    const T8021X& dot1x = s_.Wan8021xLogin;
    // With 802.1X off, only ACTIVE_0 goes out, and the stored login and password are not checked.
    if (!dot1x.Enabled) {
      Line("P8021X", "ACTIVE_0");
      return;
    }
    // Login and password are checked before any of their lines are added.
    accountrules::CheckAccountGiven(dot1x.Login, dot1x.Password);
    Line("P8021X", "LOGIN", dot1x.Login);
    Line("P8021X", "PASSWORD", dot1x.Password);
    Line("P8021X", "ACTIVE_1");
  }

  // The result page's DNS server n.
  static wan::ShownValues DnsShown(int n) { return wan::shown::kDns1 << n; }

  // A server of the DNS editor: " <n> 1 <server>" with a server, " <n> <none>" without.
  void DnsServer(int n, const std::string& server, const char* none) {
    // The none text comes from the caller: "2" in manual mode, "0" for the tariff's servers. For
    // example, n 1 with no server gives "1 2" in manual mode.
    if (server.empty()) {
      Line("DNS", "EDIT", std::to_string(n) + " " + none, DnsShown(n));
      return;
    }
    wan::CheckDottedAddress("DNS server", server);
    Line("DNS", "EDIT", std::to_string(n) + " 1 " + server, DnsShown(n));
  }

  void Dns() {
    const TWLAN_IP& ip = s_.WanIpSettings;
    wan::WanSummary& sum = out_.plan.summary;
    // Automatic DNS takes precedence over every other case; a dynamic address with no first server
    // typed also gets the three DYNAMIC lines.
    if (ip.DnsAuto || (ip.Dns1.empty() && !ip.Static)) {
      for (int n = 0; n < 3; ++n) Line("DNS", "DYNAMIC" + std::to_string(n), {}, DnsShown(n));
      sum.dns1 = sum.dns2 = sum.dns3 = t_.automatic;
      return;
    }
    // Manual mode writes exactly the three typed servers, with the "2" form for empty ones.
    if (Manual()) {
      DnsServer(0, ip.Dns1, "2");
      DnsServer(1, ip.Dns2, "2");
      DnsServer(2, ip.Dns3, "2");
      sum.SetDns(ip.Dns1, ip.Dns2, ip.Dns3);
      return;
    }
    // Otherwise the tariff's two servers are the base, and the summary shows the third as not
    // used.
    std::string dns1 = s_.Dns1, dns2 = s_.Dns2;
    // A dynamic address takes the servers typed beside the tariff's.
    if (!ip.Static && !ip.Dns1.empty()) out_.plan.dns1 = dns1 = ip.Dns1;
    if (!ip.Static && !ip.Dns2.empty()) out_.plan.dns2 = dns2 = ip.Dns2;
    DnsServer(0, dns1, "0");
    DnsServer(1, dns2, "0");
    // The page's third server reads "not used": nothing of it to confirm.
    Line("DNS", "EDIT", "2 2");
    sum.SetDns(dns1, dns2, t_.notUsed);
  }

  struct Address {
    std::string ip, mask, gate;
  };
  // The static address: typed in manual mode, the tariff's otherwise.
  Address StaticAddress() const {
    const TWLAN_IP& ip = s_.WanIpSettings;
    // Manual mode takes the typed address and otherwise the tariff's fixed one; either is checked
    // as a whole before use.
    Address address = Manual() ? Address{ip.Ip, ip.Mask, ip.Gate}
                               : Address{s_.FixedWanIp, s_.FixedWanMask, s_.FixedWanGate};
    wan::CheckStaticWan(address.ip, address.mask, address.gate);
    return address;
  }
  void Summarise(const Address& a) {
    wan::WanSummary& sum = out_.plan.summary;
    sum.wanIp = a.ip;
    sum.wanMask = a.mask;
    sum.wanGate = a.gate;
  }
  void Automatic() {
    wan::WanSummary& sum = out_.plan.summary;
    sum.wanIp = sum.wanMask = sum.wanGate = t_.automatic;
  }

  void Account(const std::string& manualLogin, const std::string& manualPassword) {
    wan::AddAccountLines(out_.lines, out_.plan, s_, manualLogin, manualPassword);
  }

  // The PPP connection of PPPoE, PPTP and L2TP: the always-on link, the encapsulation, the
  // account and its address.
  void PppConnection(const char* encapsulation, bool addressOnlyWithCommand,
                     const std::string& login, const std::string& password) {
    // The NAILEDUP lines go out for PPPoE only, ahead of the WAN encapsulation.
    if (s_.WanType == kPppoe)
      for (const char* key : {"LOAD", "YES", "SAVE"}) Line("NAILEDUP", key);
    Line("WAN", "INDEX");
    Line("WAN", encapsulation);
    Account(login, password);
    Line("WAN", "PPP_IDLETIME");
    const bool fixed = s_.WanIpSettings.Static;
    // The DYNAMIC line is sent for fixed addresses too; only its shown value differs.
    Line("WAN", "DYNAMIC", {}, fixed ? wan::shown::kNothing : wan::shown::kAddress);
    if (fixed) {
      // PPTP and L2TP pass true, so a model without VPN_WAN_IP gets neither static address lines
      // nor a summary address.
      if (addressOnlyWithCommand && !HasCommand("WAN", "VPN_WAN_IP")) return;
      const Address a = StaticAddress();
      Line("WAN", "VPN_IP_STATIC", {}, wan::shown::kAddress);
      Line("WAN", "VPN_WAN_IP", "ip " + a.ip + " netmask " + a.mask + " gw " + a.gate,
           wan::shown::kAddress);
      Summarise(a);
    } else {
      // For PPTP and L2TP, VPN_IP_DYNAMIC is added only if the model has it; the summary says
      // automatic either way.
      if (!addressOnlyWithCommand || HasCommand("WAN", "VPN_IP_DYNAMIC"))
        Line("WAN", "VPN_IP_DYNAMIC", {}, wan::shown::kAddress);
      Automatic();
    }
  }

  void VpnServer() {
    const std::string& server = s_.WanVpn.Server;
    // A plain dotted server that parses as IPv4 goes on PPTP_SERVER_IP; anything else, such as a
    // host name, goes on PPTP_SERVER_DOMAIN.
    const bool address = wan::IsPlainIpv4(server) && IsAddress(server);
    accountrules::CheckTunnelServer(server);
    Line("WAN", address ? "PPTP_SERVER_IP" : "PPTP_SERVER_DOMAIN", server, wan::shown::kVpnServer);
    out_.plan.summary.vpnServer = server;
  }

  void Connection() {
    const TWLAN_PPTP& vpn = s_.WanVpn;
    switch (s_.WanType) {
      case kEthernet:
        Line("WAN", "INDEX");
        Line("WAN", "ENCAP_ENET");
        if (s_.WanIpSettings.Static) {
          const Address a = StaticAddress();
          Line("WAN", "WAN_IP", "ip " + a.ip + " mask " + a.mask + " gw " + a.gate,
               wan::shown::kAddress);
          Summarise(a);
        } else {
          Line("WAN", "DYNAMIC", {}, wan::shown::kAddress);
          Automatic();
        }
        return;
      case kPppoe:
        PppConnection("ENCAP_PPPOE", false, s_.WanPppoe.Login, s_.WanPppoe.Password);
        return;
      case kPptp:
        PppConnection("ENCAP_PPTP", true, vpn.Login, vpn.Password);
        VpnServer();
        return;
      case kL2tp:
        // L2TP writes its own section first, then the PPP connection and the PPTP server line as
        // PPTP does.
        Line("L2TP", "INDEX");
        Line("L2TP", "NAME", vpn.Login, wan::shown::kLogin);
        Line("L2TP", "PASSWORD", vpn.Password, wan::shown::kPassword);
        // The server is tried with the PPTP server line below, before any line goes out.
        Line("L2TP", "PEERIP", vpn.Server, wan::shown::kVpnServer);
        for (const char* key : {"RETRANSMIT", "HELLO", "SAVE", "ACTIVE_ON"}) Line("L2TP", key);
        PppConnection("ENCAP_L2TP", true, vpn.Login, vpn.Password);
        VpnServer();
        return;
    }
  }

  void ServiceName() {
    std::string name;
    wan::ShownValues shows = wan::shown::kNothing;
    // Manual mode with the service name on writes and shows the typed name; outside manual mode, a
    // tariff server fills it without showing it and is kept in plan.pppoeServiceName.
    if (Manual() && s_.WanPppoe.UseServiceName) {
      name = s_.WanPppoe.ServiceName;
      out_.plan.summary.serviceName = name;
      shows = wan::shown::kServiceName;
    } else if (!Manual() && !s_.WanVpn.Server.empty()) {
      // A tariff names its PPPoE service in the server field.
      name = s_.WanVpn.Server;
      out_.plan.pppoeServiceName = name;
    }
    // With no name, the value is a pair of double quotes rather than nothing.
    Line("WAN", "PPPOE_SERVICE", name.empty() ? std::string("\"\"") : name, shows);
  }

  const wan::CommandLookup& lookup_;
};

}  // namespace

bool KnownWanType(int wanType) { return wanType >= kEthernet && wanType <= kL2tp; }

// Takes the first match of the label and the rest of its line; a label with nothing after it gives
// empty text, not nullopt.
std::optional<std::string> ValueAfter(const std::string& reply, const std::string& label) {
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
  return LineFrom(reply, at + label.size());
}

std::optional<std::string> ReadMacDisp(const std::string& reply) {
  // The routers' one reader of MAC/DISP; its factory MAC is read as twelve zeros here.
  std::optional<std::string> mac = wan::ReadResultMac(reply);
  // An empty result becomes kFactoryMac; nullopt passes through unchanged.
  if (mac && mac->empty()) return std::string(kFactoryMac);
  return mac;
}

std::optional<std::string> ReadClone720(const std::string& reply) {
  const std::size_t at = reply.find(kClone720Label);
  if (at == std::string::npos) return std::nullopt;
  // The + 1 steps over the character right after the label before blanks are skipped; a valid MAC
  // is then passed through macclone::BareMac.
  std::size_t from = std::min(reply.size(), at + std::string(kClone720Label).size() + 1);
  while (from < reply.size() && IsBlank(reply[from])) ++from;
  const std::optional<std::string> mac = MacOrNone(LineFrom(reply, from));
  if (!mac) return std::nullopt;
  return macclone::BareMac(*mac);
}

std::optional<std::string> ReadCloneSlv(const std::string& reply, const std::string& marker) {
  // An empty marker would match at position 0, so it is refused first.
  if (marker.empty()) return std::nullopt;
  const std::size_t at = reply.find(marker);
  if (at == std::string::npos) return std::nullopt;
  std::size_t from = at + marker.size();
  while (from < reply.size() && (IsBlank(reply[from]) || reply[from] == ':')) ++from;
  return MacOrNone(LineFrom(reply, from));
}

wan::ScriptLine CloneLine(bool salvanto, const std::string& mac) {
  // An empty mac means the default: "default" on the WAN_CLONE line for Salvanto, MAC DEFAULT
  // otherwise.
  if (salvanto) return {"WAN_CLONE", "CLONE", mac.empty() ? std::string("default") : mac};
  if (mac.empty()) return {"MAC", "DEFAULT"};
  return {"MAC", "SPOOF", mac};
}

std::string FormatCloneMacLower(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A colon goes before every pair after the first, so "A1B2C3" gives "a1:b2:c3".
    if (i > 0 && i % 2 == 0) out += ':';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
  }
  return out;
}

std::optional<std::string> ReadRouteGate(const std::string& reply) {
  const std::optional<std::string> gate = ValueAfter(reply, kGateLabel);
  // The result is also nullopt when wan::GatewayAddress gives none for the text after the label.
  return gate ? wan::GatewayAddress(*gate) : std::nullopt;
}

std::string ReadWanAddress(const std::string& reply, bool ppp) {
  const std::optional<std::string> address =
      ValueAfter(reply, ppp ? kPppAddressLabel : kPhyAddressLabel);
  // 0.0.0.0 is the router's way of showing none yet.
  return address && *address != "0.0.0.0" && IsAddress(*address) ? *address : std::string();
}

HqlScript BuildScript(const TSetup& state, const ScriptRoutes& routes, const wan::WanTexts& texts,
                      const wan::CommandLookup& lookup) {
  // A fresh ScriptMaker is used for each call, because Make moves its out_ out.
  return ScriptMaker(state, texts, lookup).Make(routes);
}

}  // namespace hqlwan
