#pragma once
// A step rig for the clone steps: a small model database whose firmware holds the Ethernet
// router's cable query, clone command and reloads, and the blocking and event-driven console
// sessions pointed at a simulated device of that model. The device keeps its cable state and its
// cloned MAC in variables (`cable`, `clone-mac`; `clone-mac` "none" answers the query as an
// unknown command), takes the clone write and the LAN address lines, and moves to the address
// given by "ip addr" once the session that gave it is left.

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/xmlcodec/XmlCodecTree.h"

inline const char* kCloneModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
<model xmlns="R-7240" OfficialName="R-7240" OfficialName2="R-7240" NUM_LAN="4" NUM_WIFI="1" NUM_USB="0" NUM_VOIP="0" NUM_PW="0" FLAG_STATIC_ROUTE_D="False" FLAG_SYS_REBOOT="False" LINK_TYPE_ADSL="False" LINK_TYPE_WAN="True" LINK_TYPE_CABLE="False" LINK_TYPE_DIALUP="False" WLAN_SCAN="False" DMZ="False" ANNEX_A="False" ANNEX_B="False" PORT_FORWARDING="False" STATIC_DHCP="False" FIRWALL="False" L2TP="False" ORVEK_URL="http://www.example.invalid/">
  <lang xmlns="LANGUAGES">
    <l xmlns="RUSSIAN" DEVICE_FULL_NAME="R-7240" DEVICE_CLASS="Router"/>
  </lang>
  <fw xmlns="V1.0">
    <EXIT xmlns="EXIT"><EXIT xmlns="exit"/></EXIT>
    <CH_INTERNET xmlns="CH_INTERNET"><CH_CABLE xmlns="wan link ?"/></CH_INTERNET>
    <CH_INTERNET_ANSWER xmlns="CH_INTERNET_ANSWER"><LINK_FAIL xmlns="Link: down"/></CH_INTERNET_ANSWER>
    <WAN_CLONE xmlns="WAN_CLONE">
      <WAN_CLONE xmlns="wan clone"/>
      <WAN_CLONE_ANSWER xmlns="Cloned MAC:"/>
    </WAN_CLONE>
    <RELOAD xmlns="RELOAD">
      <RELOAD xmlns="sys reload"/>
      <RELOAD_WAN xmlns="wan reload"/>
    </RELOAD>
  </fw>
</model>
</device>
)";

inline std::string CloneProfile(const std::string& cable, const std::string& cloneMac) {
  return R"(
[device]
login-style = login-password
prompt = "R-7240> "
[vars]
cable = )" +
         cable + R"(
clone-mac = )" +
         cloneMac + R"(
[command exit]
when = lan-address!=
set = address %lan-address%
action = close
[command exit]
action = close
[command wan link ?]
when = cable=down
reply = Link: down
[command wan link ?]
reply = Link: up
[command wan clone ?]
when = clone-mac=none
reply = Invalid command
[command wan clone ?]
reply = "Cloned MAC: %clone-mac%"
[command wan clone *]
capture = clone-mac
reply = OK
[command wan reload]
reply = OK
[command ip addr *]
capture = lan-address
reply = OK
[command ip dhcp client *]
capture = dhcp-pool
reply = OK
[command sys reload]
reply = OK
)";
}

class CloneRig {
 public:
  // The device's profile text; started on 127.0.0.1 unless `start` is false (the rig's device
  // is then elsewhere, at device.IP on the console port).
  explicit CloneRig(const std::string& profile, bool start = true) {
    const std::string dir = rig.ProgramDir().toStdString();
    std::ofstream(dir + "device.readable") << kCloneModel;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "device.readable", dir + "device.xml");
    TSetup& state = rig.Setup();
    state.Model = "R-7240";
    state.TargetFirmware = "V1.0";
    models = std::make_unique<TXMLDevice>(state);
    rig.Devices().models = models.get();
    device.IP = "127.0.0.1";
    device.Model = "R-7240";
    device.Password = "6381";
    device.AdapterMac = "00:1A:2B:3C:4D:5E";
    models->GetDevice("R-7240", device.Device);
    state.CurrentDevice = &device;
    telnet2 = std::make_unique<TTelnet2>(state, 3000);
    telnet3 = std::make_unique<TTelnet3R>();
    if (start) {
      console = std::make_unique<devsim::ConsoleServer>(devsim::DeviceProfile::Parse(profile));
      console->Start();
      telnet2->SetPort(console->Port());
      telnet3->SetPort(console->Port());
    }
    rig.Devices().events = telnet2.get();
    rig.Devices().blocking = telnet3.get();
  }

  StepRun Run(std::string_view type, const std::vector<std::string>& outcomes) {
    return rig.Run(type, outcomes);
  }
  // The lines of every session after the login (the credentials dropped), in order.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (unsigned session = 1; session <= console->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*console, session))
        if (line != "admin" && line != device.Password) commands.push_back(line);
    return commands;
  }
  // The same once the last line expected has come in (the device reads on a thread of its own).
  std::vector<std::string> CommandsUpTo(const std::string& last) const {
    console->Journal().WaitFor(last + "\r", std::chrono::seconds(5));
    return Commands();
  }

  StepRig rig;
  std::unique_ptr<TXMLDevice> models;
  TDev device;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  std::unique_ptr<devsim::ConsoleServer> console;
};
