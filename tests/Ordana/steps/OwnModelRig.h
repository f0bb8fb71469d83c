#pragma once
// The one rig of the family step tests whose device is a model of the family's own. A family
// keeps its model and console as files in its folder's data/: <model>.xml, the model record in
// device.xml's readable form (data/README.md), which the rig encodes into its program folder, and
// <model>.profile, the simulated device's console (a case appends its own commands). The device
// runs on 127.0.0.1 and is the identified current device, with the blocking and event-driven
// console sessions pointed at it; the provider stores, the device facts, the session over Kestrum
// and the wizard's own log come when the family asks for them. A family rig names its files:
//
//     struct SurveyRig : OwnModelRig {
//       explicit SurveyRig(const std::string& cases)
//           : OwnModelRig("wifi", "R-7250", FamilyFile("wifi", "R-7250.profile") + cases) {}
//     };
//     SurveyRig device(survey);
//     StepRun run = device.Run("algoritm_wan_wlan_scan", {"OK", "Absent"});
//     EXPECT_EQ(device.LinesUpTo("exit"), (std::vector<std::string>{"wlan survey", "exit"}));

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/DeviceFacts.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/devsim/ConsoleServer.h"

// The path of a family's data file: tests/Ordana/steps/<family>/data/<name>.
std::string FamilyPath(const std::string& family, const std::string& name);
// Its text; throws naming the file when it cannot be read.
std::string FamilyFile(const std::string& family, const std::string& name);

// What a family adds to the model database, the device and its two sessions.
struct OwnModelParts {
  bool providers = false;      // the sample provider database and the command list over both
  bool channels = false;       // the channel store over the providers (needs providers)
  bool facts = false;          // the device facts in the wizard state (the log cuts the password)
  bool kestrum = false;        // the session over Kestrum; Kestrum must be registered
  bool globals = false;        // the program's globals point at the parts from the start, not from
                               // the first run on (the steps' helpers read them)
  bool programLog = false;     // the wizard's log goes to LOG.TXT of the program folder
  bool startDevice = true;     // false: the device is elsewhere, at device.IP on the console port
  int eventsTimeoutMs = 3000;  // bounds each request of the event-driven session
};

// A sample model of the program's data (data/models/<model>.xml): its record comes from the
// program folder's device.xml, its console is the generated profile (ModelProfile of
// ConsoleStepsRig.h) or a case's change of it.
struct SampleModel {
  std::string model;
};

class OwnModelRig {
 public:
  // The model's record from <family>/data/<model>.xml; profile is the device's console (its
  // text, or parsed for a case that changes it).
  OwnModelRig(const std::string& family, const std::string& model, const std::string& profile,
              const OwnModelParts& parts = {})
      : OwnModelRig(family, model, devsim::DeviceProfile::Parse(profile), parts) {}
  OwnModelRig(const std::string& family, const std::string& model, devsim::DeviceProfile profile,
              const OwnModelParts& parts = {});
  OwnModelRig(const SampleModel& sample, devsim::DeviceProfile profile,
              const OwnModelParts& parts = {});
  ~OwnModelRig();
  OwnModelRig(const OwnModelRig&) = delete;
  OwnModelRig& operator=(const OwnModelRig&) = delete;

  TSetup& State() { return rig.Setup(); }
  StepRun Run(std::string_view type, const std::vector<std::string>& outcomes = {},
              const std::string& fileName = {}) {
    return rig.Run(type, outcomes, fileName);
  }
  // Every line the device received after the login (the credentials and blank lines left out),
  // in order, once the last one expected came in (the device reads on a thread of its own).
  std::vector<std::string> LinesUpTo(const std::string& last) const;
  std::string LogText() const;

  StepRig rig;
  TDev device;
  std::unique_ptr<TXMLDevice> models;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TXMLChannel> channels;
  std::unique_ptr<TComList> commands;
  std::unique_ptr<DeviceFacts> facts;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  std::unique_ptr<TOvTel> ovTel;
  devsim::ConsoleServer* console = nullptr;  // owned by the step rig; null when not started

 private:
  // The model's record from source (named in a fault), the device and the parts.
  void Wire(const std::string& model, const std::string& source, devsim::DeviceProfile profile);
  OwnModelParts parts_;
};
