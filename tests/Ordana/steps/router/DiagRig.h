#pragma once
// The device layer on a step rig for the diagnostic and channel-login steps: a small model
// database whose command texts read like the device's console, the provider store with the
// channels a test lays out, the three console sessions pointed at one simulated device on
// 127.0.0.1 (the session over Kestrum through the registered component), and the Internet check
// from the PC answered by the test.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/ConsoleServer.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/xmlcodec/XmlCodecTree.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "tests/BuildPaths.h"

// The model's console texts; the CONST labels are those of the sample models.
inline const char* kDiagModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
<model xmlns="R-9000" OfficialName="R-9000" OfficialName2="R-9000" NUM_LAN="4" NUM_WIFI="0" NUM_USB="0" NUM_VOIP="0" NUM_PW="0" FLAG_STATIC_ROUTE_D="True" FLAG_SYS_REBOOT="False" LINK_TYPE_ADSL="True" LINK_TYPE_WAN="False" LINK_TYPE_CABLE="False" LINK_TYPE_DIALUP="False" WLAN_SCAN="False" DMZ="False" ANNEX_A="True" ANNEX_B="False" PORT_FORWARDING="False" STATIC_DHCP="False" FIRWALL="False" L2TP="False" ORVEK_URL="http://www.example.invalid/">
  <lang xmlns="LANGUAGES">
    <l xmlns="RUSSIAN" DEVICE_FULL_NAME="R-9000" DEVICE_CLASS="ADSL"/>
  </lang>
  <fw xmlns="V1.0">
    <EXIT xmlns="EXIT"><EXIT xmlns="exit"/></EXIT>
    <DIAG xmlns="DIAG">
      <CURRENT_MODEM_STATUS xmlns="wan adsl status"/>
      <ADSL_SPEED xmlns="wan adsl linedata far$wan adsl linedata near"/>
      <DIAL_CHANNEL xmlns="poe dial"/>
      <CHANNEL_STATUS xmlns="wan node status "/>
      <WAN_IP xmlns="wan node wanip "/>
      <IP_DNS_QUERY_NAME xmlns="ip dns query"/>
    </DIAG>
    <DIAG2 xmlns="DIAG2">
      <SYS_LOG_ON xmlns="sys syslog on"/>
      <SYS_LOG_OFF xmlns="sys syslog off"/>
      <POE_DROP xmlns="wan pppoe drop"/>
      <MPOA_DROP xmlns="wan pppoa drop"/>
    </DIAG2>
    <MODULATION xmlns="MODULATION"><MODULATION xmlns="wan adsl opencmd &lt;MODULATION&gt;"/></MODULATION>
    <NODE_INDEX xmlns="NODE_INDEX"><NODE_INDEX xmlns="wan node index &lt;NODE_INDEX&gt;"/></NODE_INDEX>
    <USER_NAME xmlns="USER_NAME"><USER_NAME xmlns="wan node ppp user &lt;USER_NAME&gt;"/></USER_NAME>
    <PASSWORD xmlns="PASSWORD"><PASSWORD xmlns="wan node ppp password &lt;PASSWORD&gt;"/></PASSWORD>
    <NAILED_UP xmlns="NAILED_UP">
      <TRUE xmlns="wan node nailedup yes"/>
      <FALSE xmlns="wan node nailedup no$wan node ppp idletime &lt;MAX_IDLE_TIME&gt;"/>
    </NAILED_UP>
    <NODE_SAVE xmlns="NODE_SAVE"><NODE_SAVE xmlns="wan node save"/></NODE_SAVE>
    <CONST xmlns="CONST">
      <CCHAP_login_to_remote_failed xmlns="CHAP login to remote failed"/>
      <CIPCP_opened xmlns="IPCP opened"/>
      <CCall_out_is_not_allowed xmlns="Call out is not allowed"/>
      <Cremote_node_is_connecting xmlns="remote node is connecting"/>
      <CNo_iface_is_available xmlns="No iface is available"/>
      <CDial_no_answer xmlns="Dial no answer"/>
      <CINFO_Call_Failed xmlns="INFO: Call Failed"/>
      <CLCP_stopped xmlns="LCP stopped"/>
      <CLCP_opend xmlns="LCP opened"/>
      <CINFO_PPP_READY xmlns="INFO: PPP ready"/>
      <Cstate xmlns="ADSL state:"/>
      <Cnear_end_bit_rate xmlns="near-end bit rate:"/>
      <Cfar_end_bit_rate xmlns="far-end bit rate:"/>
      <Cnear_end_interleaved_channel_bit_rate xmlns="near-end interleaved channel bit rate:"/>
      <Cnear_end_fast_channel_bit_rate xmlns="near-end fast channel bit rate:"/>
      <Cfar_end_interleaved_channel_bit_rate xmlns="far-end interleaved channel bit rate:"/>
      <Cfar_end_fast_channel_bit_rate xmlns="far-end fast channel bit rate:"/>
      <Cdsl_modem_not_up xmlns="DSL modem is not up"/>
      <Cinet xmlns="inet"/>
      <CName xmlns="Name:"/>
      <CIP_address xmlns="IP address:"/>
    </CONST>
  </fw>
</model>
</device>
)";

// The console every case starts from: the menu login of the sample models, the exit, the
// identification and the console idle time; a case adds its own commands.
inline std::string DiagProfile(const std::string& commands) {
  return std::string(R"(
[device]
login-style = menu
prompt = "ras> "
[command exit]
action = close
[command sys atsh]
reply = Product Model : R-9000
[command sys stdio]
reply = console idle timeout = 300 seconds
[command sys stdio *]
reply = OK
)") + commands;
}

// A console that takes the node, system log and drop commands.
inline const std::string kAcceptingConsole = R"(
[command wan node *]
reply = OK
[command sys syslog *]
reply = OK
[command wan pppoe drop]
reply = OK
[command wan pppoa drop]
reply = OK
)";

// Registers Kestrum once per test program, in a registry of its own.
inline bool KestrumRegistered() {
  static const bool registered = [] {
    static QTemporaryDir registry;
    setenv("ROUTELYNX_REGISTRY", registry.path().toLocal8Bit().constData(), 1);
    return QProcess::execute(build_paths::kRegsvr32, {"/s", build_paths::kKestrum}) == 0;
  }();
  return registered;
}

// Tests of steps that talk over the session over Kestrum.
class KestrumSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KestrumRegistered()) GTEST_SKIP() << "Kestrum cannot be registered";
  }
};

struct ChannelSpec {
  std::string encapsulation = "PPPoE";
  std::string mode = "Routing";
  uint8_t pvcType = 0;
  std::string group = "1";
};

// Pacing sleeps of the sessions end at once; the steps' own waits go through the rig.
class NoSleepClock : public IClock {
 public:
  void Sleep(int) override {}
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

class DiagRig {
 public:
  // timeoutMs bounds each request of the event-driven session.
  explicit DiagRig(const std::string& profile, int telnet2TimeoutMs = 3000) {
    InstallClock(&clock_);
    // Waits pump the events, as the wizard's do, so a reply that comes in pieces is whole before
    // the step goes on.
    rig.Waits().scale = 0.005;
    const std::string dir = rig.ProgramDir().toStdString();
    {
      std::ofstream(dir + "device.readable") << kDiagModel;
      xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "device.readable",
                            dir + "device.xml");
    }
    QFile::copy(QString(build_paths::kProgramDir) + "/provider.xml",
                rig.ProgramDir() + "provider.xml");
    TSetup& state = rig.Setup();
    state.Model = "R-9000";
    state.TargetFirmware = "V1.0";
    device = std::make_unique<devsim::ConsoleServer>(devsim::DeviceProfile::Parse(profile));
    device->Start();
    database = std::make_unique<TXMLDevice>(state);
    devices.models = database.get();
    dev.IP = "127.0.0.1";
    dev.Model = "R-9000";
    database->GetDevice("R-9000", dev.Device);
    state.CurrentDevice = &dev;
    providers = std::make_unique<TXMLProvider>(state, *database);
    devices.providers = providers.get();
    channels = std::make_unique<TXMLChannel>(state, *providers);
    devices.channels = channels.get();
    commands = std::make_unique<TComList>(state, *database, *providers);
    devices.commands = commands.get();
    telnet2 = std::make_unique<TTelnet2>(state, telnet2TimeoutMs);
    telnet2->SetPort(device->Port());
    devices.events = telnet2.get();
    telnet3 = std::make_unique<TTelnet3R>();
    telnet3->SetPort(device->Port());
    devices.blocking = telnet3.get();
    if (KestrumRegistered()) {
      ovTel = std::make_unique<TOvTel>(state.FactoryPassword);
      ovTel->SetPort(device->Port());
      devices.kestrum = ovTel.get();
    }
    // The step helpers and the rig's run still read the globals.
    devices.InstallGlobals();
    rig.Services().pc.internetByName = [this] { return internetAnswers; };
  }
  ~DiagRig() {
    DeviceContext::ClearGlobals();
    InstallClock(nullptr);
  }

  void SetChannels(const std::vector<ChannelSpec>& specs) {
    auto& list = providers->ChannelList;
    list.clear();
    for (std::size_t i = 0; i < specs.size(); ++i) {
      auto c = std::make_unique<TPVC>();
      c->ID = std::to_string(i + 1);
      c->PVC_NAME = "Channel " + std::to_string(i + 1);
      c->ENCAPSULATION = specs[i].encapsulation;
      c->MODE = specs[i].mode;
      c->PVC_TYPE = specs[i].pvcType;
      c->GROUP_ISP = specs[i].group;
      c->MAX_IDLE_TIME = "300";
      list.push_back(std::move(c));
    }
  }
  // The console lines of every session, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> all;
    for (unsigned session = 1;; ++session) {
      if (device->Journal().Received(session).empty()) break;
      for (auto& line : ConsoleLines(*device, session)) all.push_back(line);
    }
    return all;
  }
  // The lines that are commands (no login, menu choices or blank lines).
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (auto& line : Lines())
      if (!line.empty() && line != "admin" && line != dev.Password && line != "24" && line != "8")
        commands.push_back(line);
    return commands;
  }
  // The commands once the exit command came in (it may still be on its way when the step
  // ends), without the line a session sends when it leaves right after its login.
  std::vector<std::string> CommandsUpToExit() const {
    device->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    std::vector<std::string> commands = Commands();
    std::erase(commands, "blank command");
    return commands;
  }
  StepRun Run(std::string_view type, const std::vector<std::string>& outcomes) {
    return rig.Run(type, outcomes);
  }

  StepRig rig;
  bool internetAnswers = false;
  TDev dev;
  std::unique_ptr<devsim::ConsoleServer> device;
  std::unique_ptr<TXMLDevice> database;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TXMLChannel> channels;
  std::unique_ptr<TComList> commands;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  std::unique_ptr<TOvTel> ovTel;
  DeviceContext devices;

 private:
  NoSleepClock clock_;
};

// Counts how often a line was received.
inline int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
