#pragma once
// A router model for the tests of the Wi-Fi uplink and gateway set-ups: its console commands,
// each template naming the values it takes so that a line shows what went into it, and the
// console of a simulated router that answers them. The route list is the test's; the reload
// hangs up, as a router restarting does.

#include <string>
#include <vector>

#include "Ordana/device/store/DeviceFacts.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace uplinktest {

inline constexpr const char* kModelName = "R-7260";

inline const char* const kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
<model xmlns="R-7260" OfficialName="R-7260" OfficialName2="R-7260" NUM_LAN="4" NUM_WIFI="1" NUM_USB="0" NUM_VOIP="0" NUM_PW="0" FLAG_STATIC_ROUTE_D="False" FLAG_SYS_REBOOT="False" LINK_TYPE_ADSL="False" LINK_TYPE_WAN="True" LINK_TYPE_CABLE="False" LINK_TYPE_DIALUP="False" WLAN_SCAN="True" DMZ="False" ANNEX_A="False" ANNEX_B="False" PORT_FORWARDING="False" STATIC_DHCP="False" FIRWALL="False" L2TP="True" ORVEK_URL="http://www.example.invalid/">
  <lang xmlns="LANGUAGES">
    <l xmlns="RUSSIAN" DEVICE_FULL_NAME="R-7260" DEVICE_CLASS="Router"/>
  </lang>
  <fw xmlns="V1.0">
    <EXIT xmlns="EXIT"><EXIT xmlns="exit"/></EXIT>
    <WLAN_AP xmlns="WLAN_AP"><PRECOM xmlns="sys opmode &lt;NUM_OPERATION&gt;"/></WLAN_AP>
    <WLAN_COM1 xmlns="WLAN_COM1">
      <WLAN_BAND xmlns="wlan band &lt;BAND&gt;"/>
      <WLAN_ESSID xmlns="wlan essid &lt;SSID&gt;"/>
      <WLAN_SEC_NO xmlns="wlan security none"/>
      <WLAN_SEC_WEP64 xmlns="wlan security wep64 &lt;KEY&gt;"/>
      <WLAN_SEC_WEP128 xmlns="wlan security wep128 &lt;KEY&gt;"/>
      <WLAN_SEC_WPA xmlns="wlan security wpa &lt;KEY&gt;"/>
      <WLAN_SEC_WPA2 xmlns="wlan security wpa2 &lt;KEY&gt;"/>
    </WLAN_COM1>
    <WAN_CLONE xmlns="WAN_CLONE">
      <WAN_CLONE xmlns="wan clone"/>
      <SYS_OPERATION_0 xmlns="sys opmode 0"/>
    </WAN_CLONE>
    <WLAN_COM2 xmlns="WLAN_COM2">
      <WLAN_STATIC xmlns="wan ip static &lt;WAN_IP&gt; &lt;WAN_MASK&gt; &lt;WAN_GATE&gt;"/>
    </WLAN_COM2>
    <WLAN_COM3 xmlns="WLAN_COM3">
      <WAN_PPPOE_STATIC xmlns="wan pppoe static &lt;WAN_IP&gt;/&lt;WAN_MASK&gt;/&lt;WAN_GATE&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt; service=&lt;ON_OFF&gt;:&lt;SERVICE_NAME&gt;"/>
      <WAN_PPPOE_DYNAMIC xmlns="wan pppoe dynamic &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt; service=&lt;ON_OFF&gt;:&lt;SERVICE_NAME&gt;"/>
      <WAN_PPTP_STATIC xmlns="wan pptp static &lt;WAN_IP&gt;/&lt;WAN_MASK&gt;/&lt;WAN_GATE&gt; &lt;PPTP_SERVER&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt;"/>
      <WAN_PPTP_DYNAMIC xmlns="wan pptp dynamic &lt;PPTP_SERVER&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt;"/>
      <WAN_L2TP_STATIC xmlns="wan l2tp static &lt;WAN_IP&gt;/&lt;WAN_MASK&gt;/&lt;WAN_GATE&gt; &lt;PPTP_SERVER&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt;"/>
      <WAN_L2TP_DYNAMIC xmlns="wan l2tp dynamic &lt;PPTP_SERVER&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt; mppe=&lt;MPPE&gt;"/>
      <WAN_8021X_STATIC xmlns="wan 8021x static &lt;WAN_IP&gt;/&lt;WAN_MASK&gt;/&lt;WAN_GATE&gt; &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt;"/>
      <WAN_8021X_DYNAMIC xmlns="wan 8021x dynamic &lt;AUTH_USER&gt; &lt;AUTH_PASS&gt; auth=&lt;AUTH_TYPE&gt;"/>
    </WLAN_COM3>
    <DNS xmlns="DNS">
      <MANUAL xmlns="dns manual &lt;DNS1&gt;,&lt;DNS2&gt;,&lt;DNS3&gt;"/>
      <AUTO xmlns="dns auto"/>
    </DNS>
    <ETHERNET xmlns="ETHERNET"><DYNAMIC xmlns="wan ip dynamic"/></ETHERNET>
    <WLAN_COM4 xmlns="WLAN_COM4"><DOPCOM xmlns="wan save$sys firewall on"/></WLAN_COM4>
    <SROUTE xmlns="SROUTE">
      <STATUS xmlns="route show"/>
      <CLEAR_ALL xmlns="route clear"/>
      <ADD xmlns="route add &lt;SROUTE_IP&gt; &lt;SROUTE_MASK&gt; &lt;SROUTE_GATE&gt;"/>
    </SROUTE>
    <RELOAD xmlns="RELOAD">
      <RELOAD xmlns="sys reload"/>
      <RELOAD_BRIDGE xmlns="sys reload bridge"/>
    </RELOAD>
    <WLAN_GATE xmlns="WLAN_GATE">
      <CHID xmlns="wlan gate channel &lt;CHANNEL_ID&gt;"/>
      <ON xmlns="wlan gate on"/>
      <OFF xmlns="wlan gate off"/>
    </WLAN_GATE>
  </fw>
</model>
</device>
)";

// The route list the router shows once its connection is up: the default route through the
// provider's gateway last.
inline const char* const kRouteTable =
    "Destination     Gateway         Genmask         Flags Iface\n"
    "10.20.30.0      0.0.0.0         255.255.255.0   U     eth1\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1";

// The profile's reply lines for a text of lines.
inline std::string ReplyLines(const std::string& key, const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    out +=
        key + " = \"" + text.substr(start, end == std::string::npos ? end : end - start) + "\"\n";
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The router: "route show" answers the route lists given, the n-th list on the n-th call and the
// last one from then on (routeRule adds keys to that rule); more (sections of its own) goes
// before the catch-all.
inline std::string Profile(const std::vector<std::string>& routeLists = {kRouteTable},
                           const std::string& more = {}, const std::string& routeRule = {}) {
  std::string routes = "[command route show]\n" + routeRule;
  for (std::size_t n = 0; n + 1 < routeLists.size(); ++n)
    routes += ReplyLines("reply-" + std::to_string(n + 1), routeLists[n]);
  routes += routeLists.empty() ? "" : ReplyLines("reply", routeLists.back());
  return "[device]\n"
         "login-style = login-password\n"
         "prompt = \"R-7260> \"\n"
         "[command exit]\n"
         "action = close\n"
         "[command sys reload]\n"
         "action = close\n"
         "reply = Restarting...\n" +
         routes + more +
         "[command *]\n"
         "reply = OK\n";
}

// The test's router as the current device, with the device facts the settings file is named by.
struct UplinkRig : OwnModelRig {
  explicit UplinkRig(const std::string& profile = Profile())
      : OwnModelRig(kModel, kModelName, "V1.0", profile), facts(*models) {
    State().DeviceFacts = &facts;
    rig.Services().languageText = [](const QString& key) { return "<" + key + ">"; };
  }
  ~UplinkRig() { State().DeviceFacts = nullptr; }

  // Every line the router received, session after session, the credentials left out; empty
  // lines kept (the session's checks that it is still open, and empty commands).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (unsigned session = 1; session <= console->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*console, session))
        if (line != device.Login && line != device.Password) lines.push_back(line);
    return lines;
  }

  DeviceFacts facts;
};

}  // namespace uplinktest
