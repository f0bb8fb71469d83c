/*
 * Builds the router's WAN configuration as a plan of template lines plus named values, renders it
 * into console lines, and records in TSetup what was written. Planner turns the wizard state into
 * a WanPlan (DNS, optional routes, address, connection, closing NAT line) and also fills the
 * summary for the result page. RenderWanPlan looks up each line's template and expands it. Its
 * parallel lines, shows and routes vectors share one index, which is what SkippedValues and
 * KeepWrittenRoutes rely on. Values no console line can take raise CommandValueError, and
 * WanValuesRefused catches that in a dry run.
 */
#include "Ordana/steps/shared/WanPlan.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

namespace wan {

void PlanValues::Set(const std::string& name, const std::string& value) {
  // Names are kept in the order they were first set. Setting a name again replaces its value in
  // place, which is why Pppoe can set defaults and then override them.
  for (auto& [n, v] : items_)
    if (n == name) {
      v = value;
      return;
    }
  items_.emplace_back(name, value);
}

std::string PlanValues::Get(const std::string& name) const {
  for (const auto& [n, v] : items_)
    if (n == name) return v;
  // A name that was never set reads as empty.
  return {};
}

namespace {

// A value as the log shows it: quoted, a control byte as "\xNN", so a value never makes a line.
std::string Quoted(const std::string& value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL are hex-escaped. For example, a newline (0x0a) becomes "\x0a", from
    // kHex[0] and kHex[10].
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The login and the password go to the router as words of one line, other values after them:
// a blank or a control character in either would shift those values or end the line.
void CheckAccount(const std::string& login, const std::string& password) {
  accountrules::CheckWord("login", login);
  accountrules::CheckWord("password", password);
}

bool IsDottedQuad(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

enum ConnType : uint8_t { kEthernet = 0, kPppoe = 1, kPptp = 2, kL2tp = 3 };

// The authentication names of the result page; the manual pages and the tariffs spell MS-CHAP
// differently.
std::optional<std::string> AuthName(int code, bool manual) {
  // Codes 0 to 5 follow the tariff and page numbering. Any other code gives no name, so the result
  // page keeps the earlier text.
  switch (code) {
    case 0:
      return "PAP";
    case 1:
      return "CHAP";
    case 2:
      return manual ? "MS-CHAP" : "MS CHAP";
    case 3:
      return manual ? "MS-CHAP v2" : "MS CHAP v2";
    case 4:
      return "AUTO";
    case 5:
      return "EAP-MD5";
    default:
      return std::nullopt;
  }
}

// A VPN server goes to the router as an address or as a name to look up. It is one word of its
// console line: a server given that is neither an address nor a plain host name (a blank in it,
// say) would shift the account that follows it.
std::string VpnServerValue(const std::string& server) {
  // An empty server is not checked here and still gets a prefix.
  if (!server.empty() && !accountrules::TunnelServerFits(server))
    throw CommandValueError("the VPN server " + Quoted(server) + " is no address or host name");
  return (IsDottedAddress(server) ? "ip " : "url ") + server;
}

class Planner {
 public:
  Planner(const TSetup& state, const WanTexts& texts) : s_(state), t_(texts) {}

  // The order matters: lines are sent in the order they are pushed, so DNS comes first, then
  // routes, then the connection, and the NAT line always comes last.
  WanPlan Make(bool addRoutes) {
    Dns();
    if (addRoutes) Routes();
    WanSummary& sum = plan_.summary;
    // Every connection field starts as "not used", and only the connection type that is actually
    // built overwrites its own fields.
    sum.vpnServer = sum.serviceName = sum.login = sum.password = sum.authType = sum.encryption =
        t_.notUsed;
    Wan();
    Line("WLAN_COM4", "DOPCOM", {}, shown::kNat);
    return std::move(plan_);
  }

 private:
  void Line(const char* section, const char* key, PlanValues own = {},
            ShownValues shows = shown::kNothing) {
    // The shows flags record which result page values this line writes. Later they decide what is
    // marked unconfirmed if the line is skipped.
    plan_.lines.push_back({section, key, std::move(own), shows});
  }
  void Value(const std::string& name, const std::string& value) { plan_.values.Set(name, value); }
  bool Manual() const { return s_.ManualMode; }
  bool Static() const { return s_.WanIpSettings.Static; }

  void Dns() {
    const TWLAN_IP& ip = s_.WanIpSettings;
    WanSummary& sum = plan_.summary;
    // By hand only the servers typed count: a tariff's servers, loaded before the manual box was
    // ticked, would turn the DNS to manual with no server at all.
    const bool manualDns =
        (ip.Static && !ip.DnsAuto) || !ip.Dns1.empty() || (!Manual() && !s_.Dns1.empty());
    if (!manualDns) {
      Line("ETHERNET", "DYNAMIC", {}, shown::kDns);
      Line("DNS", "AUTO", {}, shown::kDns);
      sum.dns1 = sum.dns2 = sum.dns3 = t_.automatic;
      return;
    }
    if (Manual()) {
      Line("DNS", "MANUAL", {}, shown::kDns);
      Value("DNS1", ip.Dns1);
      Value("DNS2", ip.Dns2);
      Value("DNS3", ip.Dns3);
      sum.SetDns(ip.Dns1, ip.Dns2, ip.Dns3);
      return;
    }
    // The page's third server reads "not used": the line writes none.
    Line("DNS", "MANUAL", {}, shown::kDns1 | shown::kDns2);
    // The tariff's servers replace those of an earlier run.
    std::string dns1 = s_.Dns1, dns2 = s_.Dns2;
    if (!ip.Dns1.empty()) {
      // The plan remembers these servers so that ApplyWanPlan can store them in the state as Dns1
      // and Dns2.
      plan_.dns1 = dns1 = ip.Dns1;
      plan_.dns2 = dns2 = ip.Dns2;
    }
    Value("DNS1", dns1);
    Value("DNS2", dns2);
    sum.SetDns(dns1, dns2, t_.notUsed);
  }

  void Routes() { AddRouteLines(plan_, s_, s_.RouteGate); }

  void Address() {
    WanSummary& sum = plan_.summary;
    if (!Static()) {
      sum.wanIp = sum.wanMask = sum.wanGate = t_.automatic;
      return;
    }
    const TWLAN_IP& ip = s_.WanIpSettings;
    // Manual mode uses the typed address, and otherwise the tariff's fixed one. CheckStaticWan
    // throws before any value is set if the three do not make a usable host, mask and gateway.
    sum.wanIp = Manual() ? ip.Ip : s_.FixedWanIp;
    sum.wanMask = Manual() ? ip.Mask : s_.FixedWanMask;
    sum.wanGate = Manual() ? ip.Gate : s_.FixedWanGate;
    CheckStaticWan(sum.wanIp, sum.wanMask, sum.wanGate);
    Value("WAN_IP", sum.wanIp);
    Value("WAN_MASK", sum.wanMask);
    Value("WAN_GATE", sum.wanGate);
  }

  // The login: the type's own fields in manual mode (and kept as the channel's login), else
  // the channel's.
  void Login(const std::string& manualLogin, const std::string& manualPassword) {
    const std::string login = Manual() ? manualLogin : s_.ChannelLogin;
    const std::string password = Manual() ? manualPassword : s_.ChannelPassword;
    // This throws for a blank or control character in either word, before either value enters the
    // plan.
    CheckAccount(login, password);
    if (Manual()) {
      // Only in manual mode does the plan carry the login. ApplyWanPlan then keeps it as the
      // channel's login for later runs.
      plan_.login = login;
      plan_.password = password;
    }
    // These flags must be added before wanLine is called, because the lambda copies connection_ at
    // the moment it pushes its line.
    connection_ |= shown::kLogin | shown::kPassword;
    Value("AUTH_USER", login);
    Value("AUTH_PASS", password);
    plan_.summary.login = login;
    // The result page is written to a file and may be shown to others: never the password.
    plan_.summary.password = password.empty() ? std::string() : kPasswordMask;
  }

  int AuthCode() const { return Manual() ? s_.WanVpn.AuthType : s_.ChannelAuthType; }

  void Wan() {
    Address();
    const char* mode = Static() ? "STATIC" : "DYNAMIC";
    // The connection's line writes its address (or that it is automatic) and all the page shows
    // of the connection.
    const auto wanLine = [&](const char* section, const std::string& kind) {
      // The captured connection_ is read when the lambda is called, not when it is made. Every
      // flag gathered up to that call goes to this line, and flags added later do not.
      plan_.lines.push_back({section, kind + "_" + mode, {}, connection_});
    };
    if (s_.Wan8021x) {
      Login(s_.WanVpn.Login, s_.WanVpn.Password);
      const int code = AuthCode();
      // EAP-MD5 goes to the device as 0.
      Value("AUTH_TYPE", code == 5 ? "0" : std::to_string(code));
      // AUTO (4) is not shown on the result page for 802.1X, so the authentication type stays "not
      // used".
      if (code != 4)
        if (auto name = AuthName(code, Manual())) ShowAuthType(*name);
      wanLine("WLAN_COM3", "WAN_8021X");
      // The dynamic 802.1X command goes twice; the router takes the repeat as the same setting.
      if (!Static()) wanLine("WLAN_COM3", "WAN_8021X");
      return;
    }
    switch (s_.WanType) {
      case kPppoe:
        return Pppoe(wanLine);
      case kPptp:
      case kL2tp:
        return Vpn(wanLine);
      case kEthernet:
        return wanLine("WLAN_COM2", "WLAN");
      default:
        // An unknown type writes no connection line. The flag lets the caller decide what to do,
        // and the NAT line still follows.
        plan_.unknownType = true;
    }
  }

  template <class WanLine>
  void Pppoe(const WanLine& wanLine) {
    const TWLAN_PPPoE& pppoe = s_.WanPppoe;
    WanSummary& sum = plan_.summary;
    Login(pppoe.Login, pppoe.Password);
    if (Manual()) {
      // In manual mode the page offers only PAP or CHAP: the safe-mode box sends 1 (CHAP), and
      // otherwise 0 (PAP).
      Value("AUTH_TYPE", pppoe.SafeMode ? "1" : "0");
      ShowAuthType(pppoe.SafeMode ? "CHAP" : "PAP");
      sum.encryption = pppoe.SafeMode ? t_.yes : t_.no;
      connection_ |= shown::kEncryption;
    } else {
      Value("AUTH_TYPE", std::to_string(s_.ChannelAuthType));
      if (auto name = AuthName(s_.ChannelAuthType, false)) ShowAuthType(*name);
    }
    // These are defaults for the PPPoE template. ON_OFF and SERVICE_NAME are replaced below when a
    // service name applies.
    Value("MPPE", "0");
    Value("ON_OFF", "0");
    Value("SERVICE_NAME", "");
    if (Manual() && pppoe.UseServiceName) {
      Value("ON_OFF", "1");
      Value("SERVICE_NAME", pppoe.ServiceName);
      sum.serviceName = pppoe.ServiceName;
      connection_ |= shown::kServiceName;
    } else if (!Manual() && !s_.WanVpn.Server.empty()) {
      // A tariff names its PPPoE service in the server field.
      Value("ON_OFF", "1");
      Value("SERVICE_NAME", s_.WanVpn.Server);
      // This is kept in the plan, so ApplyWanPlan stores the tariff's service name as the PPPoE
      // one.
      plan_.pppoeServiceName = s_.WanVpn.Server;
    }
    wanLine("WLAN_COM3", "WAN_PPPOE");
  }

  template <class WanLine>
  void Vpn(const WanLine& wanLine) {
    const TWLAN_PPTP& vpn = s_.WanVpn;
    WanSummary& sum = plan_.summary;
    // The server is checked and prefixed before the login. A bad server therefore throws before
    // any account check runs.
    Value("PPTP_SERVER", VpnServerValue(vpn.Server));
    sum.vpnServer = vpn.Server;
    connection_ |= shown::kVpnServer;
    Login(vpn.Login, vpn.Password);
    const int code = AuthCode();
    Value("AUTH_TYPE", std::to_string(code));
    // MPPE is "4" only when encryption is asked for and the authentication is one of the MS-CHAP
    // codes (2 or 3). Otherwise it is "0".
    Value("MPPE", s_.WanVpn.Mppe && (code == 2 || code == 3) ? "4" : "0");
    // EAP-MD5 (5) is not shown for PPTP or L2TP.
    if (code != 5)
      if (auto name = AuthName(code, Manual())) ShowAuthType(*name);
    wanLine("WLAN_COM3", s_.WanType == kPptp ? "WAN_PPTP" : "WAN_L2TP");
  }

  void ShowAuthType(const std::string& name) {
    plan_.summary.authType = name;
    connection_ |= shown::kAuthType;
  }

  const TSetup& s_;
  const WanTexts& t_;
  WanPlan plan_;
  // What the connection's line writes of the page's values, gathered as the connection is made.
  ShownValues connection_ = shown::kAddress;
};

}  // namespace

WanPlan MakeWanPlan(const TSetup& state, bool addRoutes, const WanTexts& texts) {
  // A fresh Planner is made for each call, so a plan never carries anything over from an earlier
  // call.
  return Planner(state, texts).Make(addRoutes);
}

// This is true for 802.1X and for types 0 to 3, which are the cases where Planner::Wan writes a
// connection line.
bool PlansConnection(const TSetup& state) { return state.Wan8021x || state.WanType <= kL2tp; }

// A simpler variant for the uplink. It builds no summary, no routes and no result page values, and
// it takes every value as typed rather than from the tariff.
WanPlan MakeUplinkPlan(const TSetup& state) {
  WanPlan plan;
  PlanValues& values = plan.values;
  const TWLAN_IP& ip = state.WanIpSettings;
  const TWLAN_PPTP& vpn = state.WanVpn;
  const auto connection = [&](const std::string& kind, const std::string& login,
                              const std::string& password) {
    CheckAccount(login, password);
    // The uplink's account pages hold NEXT back without the account: nor is it written.
    accountrules::CheckAccountGiven(login, password);
    // This line has no shows flags, so skipping it marks nothing unconfirmed.
    plan.lines.push_back({"WLAN_COM3", kind + (ip.Static ? "_STATIC" : "_DYNAMIC"), {}});
    values.Set("AUTH_USER", login);
    values.Set("AUTH_PASS", password);
  };
  // A static address is validated before any connection value is set.
  if (ip.Static) {
    CheckStaticWan(ip.Ip, ip.Mask, ip.Gate);
    values.Set("WAN_IP", ip.Ip);
    values.Set("WAN_MASK", ip.Mask);
    values.Set("WAN_GATE", ip.Gate);
  }
  if (state.Wan8021x) {
    connection("WAN_8021X", vpn.Login, vpn.Password);
    values.Set("AUTH_TYPE", vpn.AuthTypeKey());
  } else if (state.WanType == kPppoe) {
    const TWLAN_PPPoE& pppoe = state.WanPppoe;
    connection("WAN_PPPOE", pppoe.Login, pppoe.Password);
    values.Set("AUTH_TYPE", pppoe.SafeMode ? "1" : "0");
    values.Set("MPPE", "0");
    values.Set("ON_OFF", pppoe.UseServiceName ? "1" : "0");
    values.Set("SERVICE_NAME", pppoe.UseServiceName ? pppoe.ServiceName : std::string());
  } else if (state.WanType == kPptp || state.WanType == kL2tp) {
    connection(state.WanType == kPptp ? "WAN_PPTP" : "WAN_L2TP", vpn.Login, vpn.Password);
    values.Set("PPTP_SERVER", VpnServerValue(vpn.Server));
    values.Set("AUTH_TYPE", std::to_string(vpn.AuthType));
    values.Set("MPPE", vpn.MppeKey());
  }
  // A static address always takes the manual DNS line, even when the DNS fields are empty.
  if (ip.Static || !ip.Dns1.empty()) {
    plan.lines.push_back({"DNS", "MANUAL", {}});
    values.Set("DNS1", ip.Dns1);
    values.Set("DNS2", ip.Dns2);
    values.Set("DNS3", ip.Dns3);
  } else if (state.WanType == kEthernet) {
    plan.lines.push_back({"ETHERNET", "DYNAMIC", {}});
    plan.lines.push_back({"DNS", "AUTO", {}});
  } else {
    // The connection brings its DNS servers; the router still expects a line here.
    plan.lines.push_back({});
  }
  plan.lines.push_back({"WLAN_COM4", "DOPCOM", {}, shown::kNat});
  return plan;
}

namespace {

// The rule of StaticWanFaultOf; gate nullptr: the address goes out with its mask alone.
StaticWanFault FixedAddressFault(const std::string& address, const std::string& mask,
                                 const std::string* gate) {
  using platform::net::Ipv4Address;
  // With gate nullptr, the gateway entry is skipped in the dotted-form check and in every check
  // after the address.
  const std::tuple<StaticWanPart, const char*, const std::string*> values[] = {
      {StaticWanPart::kAddress, "address", &address},
      {StaticWanPart::kMask, "mask", &mask},
      {StaticWanPart::kGateway, "gateway", gate}};
  for (const auto& [part, what, value] : values)
    if (value && !IsDottedQuad(*value))
      return {part, false,
              "the fixed WAN " + std::string(what) + " " + Quoted(*value) +
                  " is no dotted IPv4 address"};
  const Ipv4Address ip = *Ipv4Address::Parse(address);
  const Ipv4Address netmask = *Ipv4Address::Parse(mask);
  const std::optional<unsigned> prefix = netmask.PrefixOfMask();
  // Prefixes 31 and 32 are refused, as are 0 and a non-contiguous mask, because none of them
  // leaves a network and broadcast address with hosts between them.
  if (!prefix || *prefix < 1 || *prefix > 30)
    return {
        StaticWanPart::kMask, true,
        "the fixed WAN mask " + Quoted(mask) + " is no contiguous mask of a network with hosts"};
  // Why an address cannot be a host of the network, empty when it can.
  const auto hostFault = [&](Ipv4Address a) -> std::string {
    const unsigned first = a[0];
    if (first == 0) return "is an address of \"this network\" (0.x.x.x)";
    if (first == 127) return "is a loopback address";
    if (first >= 224 && first <= 239) return "is a multicast address";
    if (first >= 240) return "is a reserved or the broadcast address";
    if ((a & ~netmask).IsZero()) return "is the network address of its network";
    if ((a | netmask) == platform::net::kBroadcastIpv4)
      return "is the broadcast address of its network";
    return {};
  };
  if (const std::string fault = hostFault(ip); !fault.empty())
    return {StaticWanPart::kAddress, true,
            "the fixed WAN address " + Quoted(address) + " " + fault};
  if (!gate) return {};
  const Ipv4Address gateway = *Ipv4Address::Parse(*gate);
  // Checks run in this order: same network first, then host validity, then equality with the
  // address. Each failure reports the first rule broken.
  if (!platform::net::SameNetwork(ip, gateway, netmask))
    return {StaticWanPart::kGateway, true,
            "the fixed WAN gateway " + Quoted(*gate) + " is outside the network of " +
                Quoted(address) + "/" + Quoted(mask)};
  if (const std::string fault = hostFault(gateway); !fault.empty())
    return {StaticWanPart::kGateway, true, "the fixed WAN gateway " + Quoted(*gate) + " " + fault};
  if (gateway == ip)
    return {StaticWanPart::kGateway, true,
            "the fixed WAN gateway " + Quoted(*gate) + " is the address itself"};
  return {};
}

}  // namespace

StaticWanFault StaticWanFaultOf(const std::string& address, const std::string& mask,
                                const std::string& gate) {
  return FixedAddressFault(address, mask, &gate);
}

StaticWanFault StaticWanFaultOf(const std::string& address, const std::string& mask) {
  return FixedAddressFault(address, mask, nullptr);
}

const AddedText* StaticWanNote(const StaticWanFault& fault) {
  // Faults in dotted form get no note from this function. StaticWanPageNote covers those with its
  // incomplete notes.
  if (!fault.dotted) return nullptr;
  switch (fault.part) {
    case StaticWanPart::kMask:
      return &addedtexts::kWanMaskWrong;
    case StaticWanPart::kAddress:
      return &addedtexts::kWanAddressNotHost;
    case StaticWanPart::kGateway:
      return &addedtexts::kWanGateOutside;
    case StaticWanPart::kNone:
      break;
  }
  return nullptr;
}

const AddedText* StaticWanPageNote(const std::string& address, const std::string& mask,
                                   const std::string* gate) {
  const StaticWanFault fault = FixedAddressFault(address, mask, gate);
  if (fault.part == StaticWanPart::kNone) return nullptr;
  // An undotted part means the page is still being filled in. The note chosen depends on whether
  // the page has a gateway field.
  if (!fault.dotted)
    return gate ? &addedtexts::kWanAddressIncomplete : &addedtexts::kWanAddressMaskIncomplete;
  return StaticWanNote(fault);
}

std::optional<std::string> StaticWanRefused(const std::string& address, const std::string& mask,
                                            const std::string& gate) {
  StaticWanFault fault = StaticWanFaultOf(address, mask, gate);
  if (fault.part == StaticWanPart::kNone) return std::nullopt;
  return std::move(fault.why);
}

void CheckStaticWan(const std::string& address, const std::string& mask, const std::string& gate) {
  if (std::optional<std::string> refused = StaticWanRefused(address, mask, gate))
    throw CommandValueError(*refused);
}

void CheckDottedAddress(const std::string& what, const std::string& text) {
  if (!IsDottedQuad(text))
    throw CommandValueError("the " + what + " " + Quoted(text) + " is no dotted IPv4 address");
}

std::optional<std::string> RouteRefused(const std::string& address, const std::string& mask) {
  // Both parts must be dotted IPv4 addresses; otherwise the route is only reported, not thrown.
  if (IsDottedQuad(address) && IsDottedQuad(mask)) return std::nullopt;
  return "A static route that is no address and mask is left out: " + Quoted(address) + " " +
         Quoted(mask);
}

std::optional<std::string> GatewayRefused(const std::string& gate) {
  if (IsGatewayAddress(gate)) return std::nullopt;
  return "The routes' gateway " + Quoted(gate) + " is no IPv4 address: no static route is written";
}

std::string ListedRoute(const TSRoute& route) { return route.Net + "/" + route.Bits; }

std::vector<const TSRoute*> WritableRoutes(const std::vector<std::unique_ptr<TSRoute>>& routes,
                                           std::vector<std::string>& leftOut) {
  std::vector<const TSRoute*> writable;
  for (const auto& route : routes) {
    // Null entries are skipped without any report.
    if (!route) continue;
    if (std::optional<std::string> refused = RouteRefused(route->Net, route->Bits))
      leftOut.push_back(std::move(*refused));
    else
      writable.push_back(route.get());
  }
  return writable;
}

void AddRouteLines(WanPlan& plan, const TSetup& state, const std::string& gate) {
  // The route names are cleared in the plan's values, so a template line outside a route finds
  // them empty. Each route line carries its own values, and those win at render time.
  for (const char* name : {"SROUTE_IP", "SROUTE_MASK", "SROUTE_GATE"}) plan.values.Set(name, "");
  // A control byte is no shape to leave out but a value no line can take, whatever the gateway.
  for (const auto& route : state.Routes)
    if (route && (platform::net::HasControlCharacter(route->Net) ||
                  platform::net::HasControlCharacter(route->Bits)))
      throw CommandValueError("the static route " + Quoted(route->Net) + " " + Quoted(route->Bits) +
                              " holds a control character");
  if (state.Routes.empty()) return;
  // A bad gateway drops every route with a single report, rather than one report per route.
  if (std::optional<std::string> refused = GatewayRefused(gate)) {
    plan.leftOut.push_back(std::move(*refused));
    return;
  }
  for (const TSRoute* route : WritableRoutes(state.Routes, plan.leftOut)) {
    PlanValues own;
    own.Set("SROUTE_IP", route->Net);
    own.Set("SROUTE_MASK", route->Bits);
    own.Set("SROUTE_GATE", gate);
    plan.lines.push_back({"SROUTE", "ADD", std::move(own), shown::kRoutes, ListedRoute(*route)});
  }
}

void ApplyWanPlan(TSetup& state, const WanPlan& plan) {
  const WanSummary& sum = plan.summary;
  state.ResultWanIp = sum.wanIp;
  state.ResultWanMask = sum.wanMask;
  state.ResultWanGate = sum.wanGate;
  state.ResultDns1 = sum.dns1;
  state.ResultDns2 = sum.dns2;
  state.ResultDns3 = sum.dns3;
  state.ResultVpnServer = sum.vpnServer;
  state.ResultServiceName = sum.serviceName;
  state.ResultLogin = sum.login;
  state.ResultPassword = sum.password;
  state.ResultAuthType = sum.authType;
  state.ResultEncryption = sum.encryption;
  // Optional plan fields overwrite the state only when the plan set them. Otherwise the earlier
  // values are kept.
  if (plan.dns1) state.Dns1 = *plan.dns1;
  if (plan.dns2) state.Dns2 = *plan.dns2;
  if (plan.login) state.ChannelLogin = *plan.login;
  if (plan.password) state.ChannelPassword = *plan.password;
  if (plan.pppoeServiceName) state.WanPppoe.ServiceName = *plan.pppoeServiceName;
  // A newly applied plan starts with nothing unconfirmed. MarkUnconfirmed adds keys after that.
  state.ResultUnconfirmed.clear();
}

namespace {

// The result page's key of each flag, in the page's order.
constexpr std::pair<ShownValues, const char*> kShownKeys[] = {
    {shown::kWanIp, "WAN_IP"},
    {shown::kWanMask, "WAN_MASK"},
    {shown::kWanGate, "WAN_GATE"},
    {shown::kDns1, "WAN_DNS_1"},
    {shown::kDns2, "WAN_DNS_2"},
    {shown::kDns3, "WAN_DNS_3"},
    {shown::kVpnServer, "WAN_VPN_SERVER"},
    {shown::kServiceName, "WAN_SERVICE_NAME"},
    {shown::kLogin, "WAN_LOGIN"},
    {shown::kPassword, "WAN_PASSWORD"},
    {shown::kAuthType, "WAN_AUTH_TYPE"},
    {shown::kEncryption, "WAN_ENCODE_TYPE"},
    {shown::kRoutes, "WAN_ROUTES"},
    {shown::kNat, "WAN_NAT"},
};

}  // namespace

// Keys come out in the page's order from kShownKeys, whatever order the flags were set in.
std::vector<std::string> ShownKeys(ShownValues values) {
  std::vector<std::string> keys;
  for (const auto& [flag, key] : kShownKeys)
    if ((values & flag) != 0) keys.emplace_back(key);
  return keys;
}

ShownValues SkippedValues(const RenderedPlan& rendered, const std::vector<std::size_t>& skipped) {
  ShownValues values = shown::kNothing;
  // Indices refer to rendered lines, not plan lines. An index past the end is ignored.
  for (const std::size_t index : skipped)
    if (index < rendered.shows.size()) values |= rendered.shows[index];
  return values;
}

void MarkUnconfirmed(TSetup& state, ShownValues values) {
  // A key that is already listed is not added again, so repeated calls keep the list free of
  // duplicates.
  for (std::string& key : ShownKeys(values))
    if (std::find(state.ResultUnconfirmed.begin(), state.ResultUnconfirmed.end(), key) ==
        state.ResultUnconfirmed.end())
      state.ResultUnconfirmed.push_back(std::move(key));
}

RenderedPlan RenderWanPlan(const WanPlan& plan, const CommandLookup& lookup) {
  RenderedPlan out;
  for (const PlanLine& line : plan.lines) {
    if (line.section.empty()) {
      out.lines.emplace_back();
      out.shows.push_back(line.shows);
      out.routes.emplace_back();
      continue;
    }
    const std::optional<std::string> text = lookup(line.section, line.key);
    if (!text) {
      out.missing.push_back(line.section + "/" + line.key);
      // A line with no template is reported and adds no rendered line, so the rendered indices
      // shift relative to the plan's lines.
      continue;
    }
    TComX script;
    script.AddLine(*text);
    // The first value of a name wins: the line's own before the plan's.
    for (const auto& [name, value] : line.own.Items()) script.AddValue(name, value);
    for (const auto& [name, value] : plan.values.Items()) script.AddValue(name, value);
    bool first = true, natNamed = false;
    for (std::string& expanded : script.Expand()) {
      // One template can expand into several lines, and every one of them carries the line's
      // flags. Only NAT is limited to the first expanded line that names it.
      ShownValues shows = line.shows & ~shown::kNat;
      if ((line.shows & shown::kNat) != 0 && !natNamed && NamesNat(expanded)) {
        shows |= shown::kNat;
        natNamed = true;
      }
      // Only the first expanded line carries the route's text, so each route is counted once in
      // KeepWrittenRoutes.
      out.routes.push_back(first ? line.route : std::string());
      first = false;
      out.lines.push_back(std::move(expanded));
      out.shows.push_back(shows);
    }
  }
  return out;
}

std::optional<std::string> WanValuesRefused(const TSetup& state, const CommandLookup& lookup) {
  try {
    // This dry run uses default texts and includes routes, so it throws exactly where the real
    // render would. Only CommandValueError is turned into a message; any other exception
    // propagates.
    RenderWanPlan(MakeWanPlan(state, true, WanTexts{}), lookup);
    return std::nullopt;
  } catch (const CommandValueError& e) {
    return std::string(e.what());
  }
}

std::vector<std::string> PlannedRoutes(const WanPlan& plan) {
  std::vector<std::string> routes;
  for (const PlanLine& line : plan.lines)
    if (!line.route.empty()) routes.push_back(line.route);
  return routes;
}

bool NamesNat(const std::string& line) {
  const auto isWordByte = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  std::string lower = line;
  // Matching ignores case. For example, "ip NAT on" matches, but "natural" and "snat" do not,
  // because a letter, digit or "_" touches the match.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = lower.find("nat"); at != std::string::npos;
       at = lower.find("nat", at + 1)) {
    const bool before = at == 0 || !isWordByte(lower[at - 1]);
    const bool after = at + 3 == lower.size() || !isWordByte(lower[at + 3]);
    if (before && after) return true;
  }
  return false;
}

std::string ClosingNatLine(const WanPlan& plan, const CommandLookup& lookup) {
  WanPlan closing;
  // Copying all values lets the DOPCOM template expand exactly as it did in the full plan.
  closing.values = plan.values;
  for (const PlanLine& line : plan.lines)
    if (line.section == "WLAN_COM4" && line.key == "DOPCOM") closing.lines.push_back(line);
  for (const std::string& line : RenderWanPlan(closing, lookup).lines)
    if (NamesNat(line)) return line;
  return {};
}

void ForgetWrittenRoutes(TSetup& state) {
  state.ResultRoutes.clear();
  state.ResultRoutesRemoved.clear();
  state.ResultNat.clear();
  state.ResultRoutesCleared = false;
}

void KeepRoutesCleared(TSetup& state) { state.ResultRoutesCleared = true; }

void KeepRoutesRemoved(TSetup& state, const ListedRoutes& listed) {
  // This only counts when an earlier clear was kept and the device's route list was actually read.
  // The flag stays set only if routes are still listed.
  if (!state.ResultRoutesCleared || !listed.read) return;
  state.ResultRoutesRemoved = listed.routes;
  state.ResultRoutesCleared = !listed.routes.empty();
}

void KeepWrittenRoutes(TSetup& state, const RenderedPlan& rendered,
                       const std::vector<std::size_t>& skipped) {
  state.ResultRoutes.clear();
  state.ResultNat.clear();
  for (const std::string& route : rendered.routes)
    if (!route.empty()) state.ResultRoutes.push_back(route);
  bool clears = false, clearSkipped = false;
  for (std::size_t i = 0; i < rendered.shows.size(); ++i) {
    if ((rendered.shows[i] & shown::kRoutesCleared) == 0) continue;
    clears = true;
    // A clear counts as done only if none of the flagged lines was skipped.
    clearSkipped = clearSkipped || std::find(skipped.begin(), skipped.end(), i) != skipped.end();
  }
  if (clears && !clearSkipped) KeepRoutesCleared(state);
  // The smaller of the two sizes bounds the loop, so lines and shows of different lengths cannot
  // be read past their end. Only the first line that names NAT is kept.
  const std::size_t shown = std::min(rendered.shows.size(), rendered.lines.size());
  for (std::size_t i = 0; i < shown; ++i)
    if ((rendered.shows[i] & shown::kNat) != 0) {
      state.ResultNat = rendered.lines[i];
      return;
    }
}

}  // namespace wan
