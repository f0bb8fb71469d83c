#pragma once
// A step rig whose current device is a simulated device of a model the test writes itself: the
// model's readable device.xml encoded into the rig's program folder, the device's console on
// 127.0.0.1, the blocking and event-driven console sessions pointed at it, and the wizard's log
// going to LOG.TXT of the program folder. Link tools/xmlcodec/XmlCodecTree.cpp.
//
//     OwnModelRig device(kModelXml, "R-7250", "V1.0", profileText);
//     StepRun run = device.rig.Run("algoritm_wan_wlan_scan", {"OK", "Absent"});
//     EXPECT_EQ(device.LinesUpTo("exit"), (std::vector<std::string>{"wlan survey", "exit"}));

#include <QFile>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/xmlcodec/XmlCodecTree.h"

struct OwnModelRig {
  OwnModelRig(const std::string& modelXml, const std::string& model, const std::string& firmware,
              const std::string& profile) {
    const std::string dir = rig.ProgramDir().toStdString();
    std::ofstream(dir + "device.readable") << modelXml;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "device.readable", dir + "device.xml");
    TSetup& state = rig.Setup();
    state.Model = model;
    state.TargetFirmware = firmware;
    models = std::make_unique<TXMLDevice>(state);
    rig.Devices().models = models.get();
    console = &rig.AddDevice(devsim::DeviceProfile::Parse(profile));
    device.IP = "127.0.0.1";
    device.Model = model;
    device.Status = 0;
    models->GetDevice(model, device.Device);
    state.CurrentDevice = &device;
    telnet2 = std::make_unique<TTelnet2>(state, 3000);
    telnet2->SetPort(console->Port());
    rig.Devices().events = telnet2.get();
    telnet3 = std::make_unique<TTelnet3R>();
    telnet3->SetPort(console->Port());
    rig.Devices().blocking = telnet3.get();
    ::Setup = &state;
    rig.Services().writeLog = [](const std::string& text) {
      WriteLog(QString::fromStdString(text));
    };
  }
  ~OwnModelRig() { ::Setup = nullptr; }

  TSetup& State() { return rig.Setup(); }

  // Every line the device received after the login (the credentials and blank lines left out),
  // in order, once the last one expected came in (the device reads on a thread of its own).
  std::vector<std::string> LinesUpTo(const std::string& last) const {
    console->Journal().WaitFor(last + "\r", std::chrono::seconds(5));
    std::vector<std::string> lines;
    for (unsigned session = 1; session <= console->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*console, session))
        if (line != device.Login && line != device.Password && !line.empty()) lines.push_back(line);
    return lines;
  }
  std::string LogText() const {
    QFile file(rig.ProgramDir() + "LOG.TXT");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  StepRig rig;
  std::unique_ptr<TXMLDevice> models;
  TDev device;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  devsim::ConsoleServer* console = nullptr;
};
