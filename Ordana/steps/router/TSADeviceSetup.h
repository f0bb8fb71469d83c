#pragma once
// Writes the Internet set-up into an ADSL modem or router over the blocking console session:
// the console's old channel nodes disabled, PPPoE pass-through off unless the tariff wants it,
// the set-up script of the chosen channels, the MTU, the port mapping of the model's command
// table and, for a bridged tariff, the LAN DHCP server off. Failed lines get a reconnect and one
// resend; cancel or exit stops the run without an outcome.

#include <string>
#include <vector>

#include "Ordana/device/TDev.h"
#include "Ordana/engine/TStepAlgoritm.h"

class TSADeviceSetup : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  int32_t DummyVpi = 240;
  int32_t DummyVci = 65000;
  std::string NdIndex, NdDisp, NdClear, NdIspName, NdVpi, NdVci, NdDisable, NdSave;
  TTelnetParams ReconnectParams;
  std::string ExitCommand;

 protected:
  StepResult Work() override;
  // A set-up script that cannot be built (a channel value the script refuses) ends the step here.
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  // The outcome, or an empty text when the run stopped on cancel or exit.
  std::string Run();
  void Reconnect();
  bool Stopped() const;
  // Sends a line of the node and pass-through passes: a failed send reconnects.
  void SendOrReconnect(const std::string& line, std::string* reply = nullptr);
  // A failed script line: one reconnect and one resend; false when the run must stop.
  bool RecoverLine(const std::string& line, bool portMapping);
  std::string Command(const std::string& section, const std::string& key) const;
};
