#pragma once
// A step rig for the static route steps: a small model database whose route commands read like
// the console of an Ethernet router, the command list and the blocking console session pointed at
// a simulated device on loopback whose profile the test gives, and the route list laid out by the
// test.

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/xmlcodec/XmlCodecTree.h"
#include "tests/BuildPaths.h"

#include <QFile>
#include <QTest>

namespace routestest {

inline const char* kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
<model xmlns="ER-100" OfficialName="ER-100" OfficialName2="ER-100" NUM_LAN="4" NUM_WIFI="0" NUM_USB="0" NUM_VOIP="0" NUM_PW="0" FLAG_STATIC_ROUTE_D="True" FLAG_SYS_REBOOT="False" LINK_TYPE_ADSL="False" LINK_TYPE_WAN="True" LINK_TYPE_CABLE="False" LINK_TYPE_DIALUP="False" WLAN_SCAN="False" DMZ="False" ANNEX_A="False" ANNEX_B="False" PORT_FORWARDING="False" STATIC_DHCP="False" FIRWALL="False" L2TP="False" ORVEK_URL="http://www.example.invalid/">
  <lang xmlns="LANGUAGES">
    <l xmlns="RUSSIAN" DEVICE_FULL_NAME="ER-100" DEVICE_CLASS="Ethernet"/>
  </lang>
  <fw xmlns="V1.0">
    <EXIT xmlns="EXIT"><EXIT xmlns="sys quit"/></EXIT>
    <DNS xmlns="DNS"><AUTO xmlns="ip dns auto"/></DNS>
    <ETHERNET xmlns="ETHERNET"><DYNAMIC xmlns="wan ip dynamic"/></ETHERNET>
    <RELOAD xmlns="RELOAD"><RELOAD_WAN xmlns="wan reload"/></RELOAD>
    <SROUTE xmlns="SROUTE">
      <STATUS xmlns="ip route show"/>
      <CLEAR_ALL xmlns="ip route flush"/>
      <ADD xmlns="ip route add &lt;SROUTE_IP&gt; &lt;SROUTE_MASK&gt; &lt;SROUTE_GATE&gt;"/>
    </SROUTE>
    <STATIC_ROUTE xmlns="STATIC_ROUTE">
      <GET_IP0 xmlns="ip ifconfig wan0"/>
      <GET_IP1 xmlns="ip ifconfig wan1"/>
      <STATIC_ROUTE xmlns="ip route addrom name &lt;STATIC_ROUTE_NAME&gt;$ip route addrom set &lt;STATIC_ROUTE_SUBNET_IP&gt; &lt;STATIC_ROUTE_SUBNET_MASK&gt; &lt;STATIC_ROUTE_GATE&gt;$ip route addrom save"/>
    </STATIC_ROUTE>
    <CONST xmlns="CONST">
      <Cinet xmlns="inet"/>
      <Cnot_available xmlns="not available"/>
    </CONST>
  </fw>
</model>
</device>
)";

// The console every case starts from: its login, its exits and its identification; a case adds
// its own commands.
inline std::string Profile(const std::string& commands) {
  return std::string(R"(
[device]
login-style = login-password
prompt = "ER-100> "
[command sys atsh]
reply = Product Model : ER-100
[command exit]
action = close
[command sys quit]
action = close
)") + commands;
}

// A console that takes the WAN and route lines and lists a routing table.
inline const std::string kRouter = R"(
[command ip dns auto]
reply = OK
[command wan ip dynamic]
reply = OK
[command wan reload]
reply = WAN restarting
[command ip route flush]
reply = OK
[command ip route add *]
reply = OK
[command ip route show]
reply = Destination     Gateway         Genmask         Flags Iface
reply = 0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1
reply = 10.20.30.0      0.0.0.0         255.255.255.0   U     eth1
reply = 10.0.0.0        10.20.30.1      255.0.0.0       UG    eth1
)";

struct RoutesRig : StepRig {
  TDev device;
  std::unique_ptr<devsim::ConsoleServer> console;
  std::unique_ptr<TXMLDevice> models;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TComList> commands;
  std::unique_ptr<TTelnet3R> telnet3;

  explicit RoutesRig(const std::string& profile) {
    const std::string dir = ProgramDir().toStdString();
    std::ofstream(dir + "device.readable") << kModel;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "device.readable", dir + "device.xml");
    QFile::copy(QString(build_paths::kProgramDir) + "/provider.xml", ProgramDir() + "provider.xml");
    TSetup& state = Setup();
    state.Model = "ER-100";
    state.TargetFirmware = "V1.0";
    console = std::make_unique<devsim::ConsoleServer>(devsim::DeviceProfile::Parse(profile));
    console->Start();
    models = std::make_unique<TXMLDevice>(state);
    Devices().models = models.get();
    providers = std::make_unique<TXMLProvider>(state, *models);
    Devices().providers = providers.get();
    commands = std::make_unique<TComList>(state, *models, *providers);
    Devices().commands = commands.get();
    telnet3 = std::make_unique<TTelnet3R>();
    telnet3->SetPort(console->Port());
    Devices().blocking = telnet3.get();
    device.IP = "127.0.0.1";
    device.Model = "ER-100";
    device.Login = "admin";
    device.Password = "6381";
    models->GetDevice("ER-100", device.Device);
    state.CurrentDevice = &device;
  }
  ~RoutesRig() {
    Setup().CurrentDevice = nullptr;
    DeviceContext::ClearGlobals();
  }

  void SetRoutes(const std::vector<std::pair<std::string, std::string>>& list) {
    Setup().Routes.clear();
    for (const auto& [net, mask] : list) {
      auto route = std::make_unique<TSRoute>();
      route->Net = net;
      route->Bits = mask;
      Setup().Routes.push_back(std::move(route));
    }
  }
  // The device journals a line on its own thread: the console's last line (the exit) may still be
  // on its way when the step returns.
  void AwaitLastLine(unsigned session, const std::string& line) const {
    (void)QTest::qWaitFor(
        [&] {
          const std::vector<std::string> lines = Lines(session);
          return !lines.empty() && lines.back() == line;
        },
        5000);
  }
  // Every line the device received in one session (1 for the first connection).
  std::vector<std::string> Lines(unsigned session) const { return ConsoleLines(*console, session); }
  // The connections the device saw.
  unsigned Sessions() const {
    unsigned n = 0;
    for (const auto& entry : console->Journal().Entries()) n = std::max(n, entry.session);
    return n;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace routestest
