#pragma once
// Writes the WAN MAC the R-720W clones (CloneMac), unless it clones that MAC already; twelve zeros
// take it back to its factory MAC. Nothing chosen: the router is not asked. The console loses
// fast input here, so each line goes a character at a time; "reload wan" takes the new MAC.

#include "Ordana/steps/shared/WanCloneAction.h"

class T720_SA_WAN_CLONE : public WanCloneAction {
 public:
  using WanCloneAction::WanCloneAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string DeviceWord() const override { return "router"; }
  std::optional<CloneTarget> Aim(const std::string& chosen) override;
  KestrumConsole OpenCloneConsole() override;
  std::optional<std::string> ReadCloned(KestrumConsole& console) override;
  bool WriteClone(KestrumConsole& console, const CloneTarget& target, bool factory) override;

 private:
  // Sends the line slowly and logs the reply.
  void SendSlowly(KestrumConsole& console, const std::string& line, int timeOutMs, int pauseMs);
  std::string CloneCommand() const;
};
