#pragma once
// The powerline steps of routers with a HomePlug AV part, over the console session over
// Kestrum: the first reading of the part (217), the write of the network password and the
// adapters' keys (218), the decisions on the registration kept in the registry (220, 222), the
// re-check after a set-up (221), switching the part off (223), the ENCRYPT-button question
// (224) and whether an IPTV port over the powerline network can work (251).

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/base/DecisionStep.h"

namespace platform::win {
class Registry;
}

namespace powerline {

// The re-check's outcome: no keys registered asks for a new network password first, then new
// adapters, then the adapters seen at all.
std::string CheckNewOutcome(bool keysEmpty, bool newAdapters, bool adaptersSeen);

}  // namespace powerline

// What the actions share: the login by attempts and a first wait, the model's queries with
// their replies, and the adapter listing read into a list.
class RouterPowerlineAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  KestrumConsole Login(int attempts, int waitBeforeMs);
  // The model's command (section, key) sent alone; its reply, none when the model lacks the
  // command or the line went unanswered. logReply false: the caller logs it once it knows the
  // secrets the reply holds.
  std::optional<std::string> Ask(KestrumConsole& console, const char* section, const char* key,
                                 int timeOutMs, bool logReply = true);
  // A line of the caller's own; its reply, none when unanswered.
  std::optional<std::string> AskLine(KestrumConsole& console, const std::string& line,
                                     int timeOutMs);
  // Switches the part off and on, waits, and reads its listing into list.
  void ReadAdapters(KestrumConsole& console, std::vector<std::string>& list);
  // The wizard's registry; throws when the services have none.
  platform::win::Registry& Registry() const;
};

class THQL_PW_A_Check : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};

class THQL_PW_A_Setup : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "OK"; }
  StepResult Work() override;

 private:
  // The writes; true when logged in and every line went out and was answered.
  bool Write();
};

class THQL_PW_A_MAC_LIST_CHECK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};

class THQL_PW_A_CHECK_NEW : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "NOT_FOUND"; }
  StepResult Work() override;
};

class THQL_PW_A_CHECK_REG_ENCRYPT : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};

class THQL_PW_A_SET_OFF : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};

class THQL_PW_A_CHECK_ENCRYPT_MANUAL : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  StepResult Work() override;
};

class THQL_SA_CHECK_IPTV_HPAV : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
