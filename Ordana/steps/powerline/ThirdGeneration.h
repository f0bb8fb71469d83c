#pragma once
// The third generation of the router powerline set-up, its actions: the network password read
// from the part (243), the chosen mode written (245), and the registered device keys written
// with a second try each (246), once more for the keys the part refused (248). The keys live in
// the wizard state's DakList, each marked whether the part took it.

#include <string>
#include <vector>

#include "Ordana/steps/powerline/RouterPowerline.h"

class TSetup;

namespace powerline {

// Marks each record of DakList whose key is in sent: refused (a subsequence of sent in its
// order, as the key write gives it) or accepted; records not sent keep their mark.
void MarkKeys(TSetup& state, const std::vector<std::size_t>& sent,
              const std::vector<std::string>& refused);

// PowerlineDaks made from DakList: the two lists and the registry move together.
void KeysFromRecords(TSetup& state);

}  // namespace powerline

class THQL_PW3_A_READ_NMK : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};

class THQL_PW3_A_SET_MODE : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The password line, the password stored, the save line; true when every line was answered.
  bool SwitchOn(KestrumConsole& console);
  bool SwitchOff(KestrumConsole& console);
};

// What the two key writes share: the login, the write of the chosen records with a second try
// each, and their marks.
class DakListWrite : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 55; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  // Writes the records of DakList at these places.
  StepResult WriteRecords(const std::vector<std::size_t>& which);
};

class THQL_PW3_A_SAVE_DAK_LIST : public DakListWrite {
 public:
  using DakListWrite::DakListWrite;

 protected:
  StepResult Work() override;
};

class THQL_PW3_A_SAVE_DAK_LIST2 : public DakListWrite {
 public:
  using DakListWrite::DakListWrite;

 protected:
  StepResult Work() override;
};
