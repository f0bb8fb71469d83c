#pragma once
// Decides whether the Internet works: first through the device (it resolves a host name over its
// console, polled four times), then from the PC (name resolution and pings). On success it
// judges the PC adapter's gateway and DNS servers, posts the usage report and sets the console's
// idle time; a failed check on a PPP tariff names "PPPOE". Cancel, exit or the wizard ending stop
// the check at the next poll: the session is closed, nothing further is checked and no outcome is
// named.

#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSACheckInternetConnection : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // 0 the PC's settings look right, 1 its adapter's gateway is not the device, 2 the device is
  // not among the adapter's DNS servers (pcsettings::Judge over the PC's adapter listing).
  uint8_t CheckPcInterface();

 protected:
  bool ChecksTheChain() const override { return true; }
  std::optional<bool> CheckVerdict(const std::string& outcome) const override {
    return outcome == "InternetConnectionSuccess";
  }
  StepResult Work() override;
  int GaugeSeconds() const override { return 30; }
  // A session the step before kept goes on with its own time-out.
  int TimeOutMs() const override { return 50000; }

 private:
  bool DeviceSideCheck();
  std::string ReportSuccess();

  std::string query_;
};
