#pragma once
// Whether the gateway's WAN connection is up (1) or not (not1). When the gateway reports that
// its WAN address lies in its LAN subnet, its LAN moves to the next free /24 subnet (the
// gateway refuses a subnet the WAN is in), the device record follows, the PC follows on its
// interface toward the gateway (a lease renewed, or a fixed address given an extra one in the
// new subnet) and the state is read again. At most kMaxMoves moves and
// kMaxTries subnets a move; then "no free subnet" and not1. A stop ends it at once. The state the
// gateway reported last (its words and its number in the model's list, GatewayWanState.h) and
// the address its LAN moved to stay in the wizard state for the page that follows.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_CHECK_WAN_STATUS : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  static constexpr int kMaxMoves = 3;
  static constexpr int kMaxTries = 3;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "not1"; }
  StepResult Work() override;

 private:
  enum class WanState { Up, SameSubnet, Other };
  // The model's markers of its states, STATUS_0 to STATUS_6 (an empty one where it has none).
  std::vector<std::string> Markers() const;
  // The gateway's WAN state on a session of its own; Other when it cannot be read.
  WanState ReadState();
  // Moves the gateway's LAN to a subnet it takes; none when none was taken (the reason logged),
  // with freeSubnetFound false when the gateway refused them or no subnet was left to try.
  std::optional<std::string> MoveLan(bool& freeSubnetFound);
  // The PC follows the gateway to its new address: a lease renewed on a DHCP interface, an extra
  // address in the new subnet on a fixed one (rolled back at the end); where neither works the
  // user is told why the gateway cannot be reached.
  void FollowToNewSubnet(const std::string& gateway);
  StepResult NoFreeSubnet(const std::string& why = {});
};
