#pragma once
// A step rig whose current device is a simulated device of a sample model, with the program's
// console sessions (the blocking one and the event-driven one) and the command lists pointed at
// it, and the wizard's log going to LOG.TXT of the rig's program folder.

#include <memory>
#include <string>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceFacts.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/SampleStoresRig.h"
#include "tests/BuildPaths.h"

#include <QFile>

#include <algorithm>

// The generated console of a sample model.
inline devsim::DeviceProfile ModelProfile(std::string model) {
  std::replace(model.begin(), model.end(), ' ', '_');
  return devsim::DeviceProfile::Load(std::string(build_paths::kDevsimModelProfileDir) + "/" +
                                     model + ".profile");
}

struct ConsoleStepsRig : SampleStoresRig {
  std::unique_ptr<DeviceFacts> facts;
  std::unique_ptr<TComList> commands;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  // The parts of the device layer this rig adds to the sample stores.
  DeviceContext deviceLayer;
  devsim::ConsoleServer& console;

  ConsoleStepsRig(const std::string& model, devsim::DeviceProfile profile)
      : SampleStoresRig(model), console(AddDevice(std::move(profile))) {
    platform::xml::XmlElement node;
    devices->FindModel(model, node);
    devices->NewestFirmware(node, Setup().TargetFirmware);
    Setup().Model = model;
    facts = std::make_unique<DeviceFacts>(*devices);
    Setup().DeviceFacts = facts.get();  // the log cuts the device's password
    commands = std::make_unique<TComList>(Setup(), *devices, *providers);
    deviceLayer.commands = commands.get();
    telnet2 = std::make_unique<TTelnet2>(Setup(), 20000);
    telnet2->SetPort(console.Port());
    deviceLayer.events = telnet2.get();
    telnet3 = std::make_unique<TTelnet3R>();
    telnet3->SetPort(console.Port());
    deviceLayer.blocking = telnet3.get();
    // The rig's run reads the globals.
    deviceLayer.InstallGlobals();
    ::Setup = &Setup();
    Services().writeLog = [](const std::string& text) { WriteLog(QString::fromStdString(text)); };
  }
  ~ConsoleStepsRig() {
    Setup().DeviceFacts = nullptr;
    ::Setup = nullptr;
    DeviceContext::ClearGlobals();
  }
  std::string LogText() const {
    QFile file(ProgramDir() + "LOG.TXT");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
};
