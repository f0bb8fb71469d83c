#pragma once
// Writes the WAN MAC the gateway clones: the clone MAC chosen (CloneMac, written with ":" in
// place of "-"), unless the gateway clones that MAC already; twelve zeros, however written,
// switch cloning off. Nothing chosen: the gateway is not asked. The session is left on every
// path.

#include "Ordana/steps/shared/WanCloneAction.h"
#include "Ordana/steps/shared/WanPlan.h"

class TVOG_SA_WAN_CLONE : public WanCloneAction {
 public:
  using WanCloneAction::WanCloneAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  std::string DeviceWord() const override { return "gateway"; }
  std::optional<CloneTarget> Aim(const std::string& chosen) override;
  KestrumConsole OpenCloneConsole() override;
  std::optional<std::string> ReadCloned(KestrumConsole& console) override;
  bool WriteClone(KestrumConsole& console, const CloneTarget& target, bool factory) override;

 private:
  // The clone lines, made before the gateway is touched; the lines sent and those in a row left
  // unanswered.
  wan::RenderedPlan write_;
  int unanswered_ = 0;
  int sentCount_ = 0;
};
