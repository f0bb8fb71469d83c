/*
 * Sets up a step rig whose current device is one model, either from a family's data file or from
 * the program's own device file. Wire loads the model store, fills the rig's device with the model
 * and the profile's login, and builds only the stores, sessions and hooks that OwnModelParts asks
 * for. It then points the rig's device layer at them. The destructor clears only what those parts
 * set. LinesUpTo and LogText read back the device's console and the program log.
 */
#include "tests/Ordana/steps/OwnModelRig.h"

#include <QFile>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/BuildPaths.h"
#include "tools/xmlcodec/XmlCodecTree.h"

std::string FamilyPath(const std::string& family, const std::string& name) {
  return std::string(build_paths::kSourceDir) + "/tests/Ordana/steps/" + family + "/data/" + name;
}

// Reads the whole file as bytes, and throws when it cannot be opened.
std::string FamilyFile(const std::string& family, const std::string& name) {
  const std::string path = FamilyPath(family, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

OwnModelRig::OwnModelRig(const std::string& family, const std::string& model,
                         devsim::DeviceProfile profile, const OwnModelParts& parts)
    : parts_(parts) {
  // The family's model file goes into the rig's program folder, encoded, before Wire builds the
  // model store.
  xmlcodec::ConvertFile(xmlcodec::Direction::Encode, FamilyPath(family, model + ".xml"),
                        rig.ProgramDir().toStdString() + "device.xml");
  // The source path appears only in Wire's error message.
  Wire(model, FamilyPath(family, model + ".xml"), std::move(profile));
}

OwnModelRig::OwnModelRig(const SampleModel& sample, devsim::DeviceProfile profile,
                         const OwnModelParts& parts)
    : parts_(parts) {
  QFile::copy(QString(build_paths::kProgramDir) + "/device.xml", rig.ProgramDir() + "device.xml");
  Wire(sample.model, "the program's device.xml", std::move(profile));
}

void OwnModelRig::Wire(const std::string& model, const std::string& source,
                       devsim::DeviceProfile profile) {
  // The destructor reads the same stored parts, so setup and teardown always agree.
  const OwnModelParts& parts = parts_;
  if (parts.providers)
    QFile::copy(QString(build_paths::kProgramDir) + "/provider.xml",
                rig.ProgramDir() + "provider.xml");
  TSetup& state = rig.Setup();
  DeviceContext& layer = rig.Devices();
  models = std::make_unique<TXMLDevice>(state);
  layer.models = models.get();
  platform::xml::XmlElement node;
  // An unknown model throws here, before anything else in the rig is set.
  if (!models->FindModel(model, node))
    throw std::runtime_error(source + " holds no model " + model);
  models->NewestFirmware(node, state.TargetFirmware);
  state.Model = model;

  // The identified device, logging in with what its console takes.
  device.IP = "127.0.0.1";
  device.Model = model;
  device.Status = 0;
  device.Login = profile.login;
  device.Password = profile.password;
  models->GetDevice(model, device.Device);
  state.CurrentDevice = &device;

  if (parts.providers) {
    providers = std::make_unique<TXMLProvider>(state, *models);
    layer.providers = providers.get();
    commands = std::make_unique<TComList>(state, *models, *providers);
    layer.commands = commands.get();
  }
  // The channel store is built from the providers, so it needs parts.providers as well.
  if (parts.channels) {
    if (!providers) throw std::invalid_argument("the channel store needs the providers");
    channels = std::make_unique<TXMLChannel>(state, *providers);
    layer.channels = channels.get();
  }
  if (parts.facts) {
    facts = std::make_unique<DeviceFacts>(*models);
    state.DeviceFacts = facts.get();
  }

  // Both sessions always exist. Their port points at a console only when startDevice is set.
  telnet2 = std::make_unique<TTelnet2>(state, parts.eventsTimeoutMs);
  telnet3 = std::make_unique<TTelnet3R>();
  // Without kestrum, layer.kestrum stays null.
  if (parts.kestrum) ovTel = std::make_unique<TOvTel>(state.FactoryPassword);
  if (parts.startDevice) {
    console = &rig.AddDevice(std::move(profile));
    telnet2->SetPort(console->Port());
    telnet3->SetPort(console->Port());
    if (ovTel) ovTel->SetPort(console->Port());
  }
  layer.events = telnet2.get();
  layer.blocking = telnet3.get();
  layer.kestrum = ovTel.get();
  if (parts.globals) layer.InstallGlobals();
  if (parts.programLog) {
    ::Setup = &state;
    rig.Services().writeLog = [](const std::string& text) {
      WriteLog(QString::fromStdString(text));
    };
  }
}

OwnModelRig::~OwnModelRig() {
  TSetup& state = rig.Setup();
  state.CurrentDevice = nullptr;
  state.DeviceFacts = nullptr;
  if (parts_.programLog) ::Setup = nullptr;
  if (parts_.globals) DeviceContext::ClearGlobals();
}

std::vector<std::string> OwnModelRig::LinesUpTo(const std::string& last) const {
  // Waits up to five seconds for the last line and its carriage return. A timeout is not checked,
  // so whatever lines have arrived are returned. This needs startDevice, because console is only
  // set there.
  console->Journal().WaitFor(last + "\r", std::chrono::seconds(5));
  std::vector<std::string> lines;
  // Console sessions are numbered from 1.
  for (unsigned session = 1; session <= console->SessionCount(); ++session)
    for (const std::string& line : ConsoleLines(*console, session))
      if (line != device.Login && line != device.Password && !line.empty()) lines.push_back(line);
  return lines;
}

std::string OwnModelRig::LogText() const {
  QFile file(rig.ProgramDir() + "LOG.TXT");
  // A missing LOG.TXT gives an empty string.
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}
