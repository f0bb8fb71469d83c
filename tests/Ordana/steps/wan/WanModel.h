#pragma once
// A router model of the Ethernet line for the WAN tests: its console commands (each template
// naming the values it takes, so a line shows what went into it), its model record, and the
// console of a simulated device that answers them. The cable and the WAN address live in
// variables; the WAN gets its address on the third status poll.

#include <optional>
#include <string>
#include <vector>

namespace wantest {

struct ModelCommand {
  const char* section;
  const char* key;
  const char* text;
};

inline const std::vector<ModelCommand>& Commands() {
  static const std::vector<ModelCommand> commands = {
      {"EXIT", "EXIT", "exit"},
      {"CH_INTERNET", "CH_CABLE", "wan cable"},
      {"CH_INTERNET_ANSWER", "LINK_FAIL", "Link: down"},
      {"CH_INTERNET_ANSWER", "WAN_DHCP", "DHCP bound"},
      {"STATIC_ROUTE_STATUS", "WAN_DHCP", "wan dhcp status"},
      {"SROUTE", "STATUS", "route show"},
      {"SROUTE", "CLEAR_ALL", "route clear"},
      {"SROUTE", "ADD", "route add <SROUTE_IP> <SROUTE_MASK> <SROUTE_GATE>"},
      {"DNS", "AUTO", "dns auto"},
      {"DNS", "MANUAL", "dns manual <DNS1> <DNS2> <DNS3>"},
      {"ETHERNET", "DYNAMIC", "wan ip dynamic"},
      {"RELOAD", "RELOAD", "sys reload"},
      {"RELOAD", "RELOAD_WAN", "wan reload"},
      {"WLAN_COM2", "WLAN_STATIC", "wan ip static <WAN_IP> <WAN_MASK> <WAN_GATE>"},
      {"WLAN_COM2", "WLAN_DYNAMIC", "wan ip auto"},
      {"WLAN_COM3", "WAN_8021X_STATIC",
       "wan 8021x static <WAN_IP> <WAN_MASK> <WAN_GATE> <AUTH_USER> <AUTH_PASS> <AUTH_TYPE>"},
      {"WLAN_COM3", "WAN_8021X_DYNAMIC", "wan 8021x dynamic <AUTH_USER> <AUTH_PASS> <AUTH_TYPE>"},
      {"WLAN_COM3", "WAN_PPPOE_STATIC",
       "wan pppoe static <WAN_IP> <WAN_MASK> <WAN_GATE> <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> "
       "<MPPE> <ON_OFF> <SERVICE_NAME>"},
      {"WLAN_COM3", "WAN_PPPOE_DYNAMIC",
       "wan pppoe dynamic <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> <MPPE> <ON_OFF> <SERVICE_NAME>"},
      {"WLAN_COM3", "WAN_PPTP_STATIC",
       "wan pptp static <WAN_IP> <WAN_MASK> <WAN_GATE> <PPTP_SERVER> <AUTH_USER> <AUTH_PASS> "
       "<AUTH_TYPE> <MPPE>"},
      {"WLAN_COM3", "WAN_PPTP_DYNAMIC",
       "wan pptp dynamic <PPTP_SERVER> <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> <MPPE>"},
      {"WLAN_COM3", "WAN_L2TP_STATIC",
       "wan l2tp static <WAN_IP> <WAN_MASK> <WAN_GATE> <PPTP_SERVER> <AUTH_USER> <AUTH_PASS> "
       "<AUTH_TYPE> <MPPE>"},
      {"WLAN_COM3", "WAN_L2TP_DYNAMIC",
       "wan l2tp dynamic <PPTP_SERVER> <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> <MPPE>"},
      // Two console lines in one command.
      {"WLAN_COM4", "DOPCOM", "wan save$sys firewall on"},
  };
  return commands;
}

inline std::optional<std::string> Lookup(const std::string& section, const std::string& key) {
  for (const ModelCommand& c : Commands())
    if (section == c.section && key == c.key) return std::string(c.text);
  return std::nullopt;
}

inline constexpr const char* kModel = "R-724T";

inline std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// The readable device.xml holding the model alone.
inline std::string ModelDatabase() {
  std::vector<std::string> sections;
  std::string firmware;
  for (const ModelCommand& c : Commands()) {
    const std::string section = c.section;
    std::string entries;
    bool seen = false;
    for (const std::string& s : sections) seen = seen || s == section;
    if (seen) continue;
    sections.push_back(section);
    for (const ModelCommand& e : Commands())
      if (section == e.section)
        entries += "<" + std::string(e.key) + " xmlns=\"" + XmlEscaped(e.text) + "\"/>";
    firmware += "<" + section + " xmlns=\"" + section + "\">" + entries + "</" + section + ">";
  }
  return std::string("<devices><model xmlns=\"") + kModel +
         "\" OfficialName=\"Orvek R-724T\" OfficialName2=\"R-724T\" NUM_LAN=\"4\" NUM_WIFI=\"1\" "
         "NUM_USB=\"0\" NUM_VOIP=\"0\" NUM_PW=\"0\" FLAG_STATIC_ROUTE_D=\"False\" "
         "FLAG_SYS_REBOOT=\"False\" LINK_TYPE_ADSL=\"False\" LINK_TYPE_WAN=\"True\" "
         "LINK_TYPE_CABLE=\"False\" LINK_TYPE_DIALUP=\"False\" WLAN_SCAN=\"True\" DMZ=\"True\" "
         "ANNEX_A=\"False\" ANNEX_B=\"False\" PORT_FORWARDING=\"True\" STATIC_DHCP=\"True\" "
         "FIRWALL=\"True\" L2TP=\"True\" ORVEK_URL=\"http://www.example.invalid/r-724t\">"
         "<lang xmlns=\"LANGUAGES\"><l xmlns=\"RUSSIAN\" DEVICE_FULL_NAME=\"R-724T\" "
         "DEVICE_CLASS=\"router\"/></lang>"
         "<fw xmlns=\"V1.00(AA.1) | 01/01/2026\">" +
         firmware + "</fw></model></devices>";
}

// The routing table of the router once its WAN has an address: the default route through the
// provider's gateway, and the routes added so far on the LAN bridge.
inline const char* kRouteTable =
    "Kernel IP routing table\n"
    "Destination     Gateway         Genmask         Flags Metric Ref    Use Iface\n"
    "10.20.30.0      0.0.0.0         255.255.255.0   U     0      0        0 eth1\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     0      0        0 br0\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    0      0        0 eth1";

// The console: `cable` up or down; the WAN address from the third status poll (never without
// addressComes); routeTable answers the route list.
inline std::string Console(bool addressComes = true, const std::string& routeTable = kRouteTable) {
  std::string table;
  for (const char* line = routeTable.c_str(); *line;) {
    const char* end = line;
    while (*end && *end != '\n') ++end;
    table += "reply = \"" + std::string(line, end) + "\"\n";
    line = *end ? end + 1 : end;
  }
  return "[device]\n"
         "login-style = login-password\n"
         "prompt = \"R-724T> \"\n"
         "[vars]\n"
         "cable = up\n"
         "[command wan cable]\n"
         "when = cable=down\n"
         "reply = Link: down\n"
         "[command wan cable]\n"
         "reply = Link: up 100M\n"
         "[command wan dhcp status]\n"
         "reply = DHCP discovering\n" +
         std::string(addressComes ? "reply-3 = DHCP bound 10.20.30.7\n" : "") +
         "[command route show]\n" + table +
         "[command sys reload]\n"
         "action = close\n"
         "reply = Restarting...\n"
         "[command exit]\n"
         "action = close\n"
         "[command *]\n"
         "reply = OK\n";
}

}  // namespace wantest
