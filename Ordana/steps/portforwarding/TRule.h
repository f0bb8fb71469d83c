#pragma once
// One port-forwarding rule: which application goes to which computer of the home network.

#include "Ordana/steps/portforwarding/THost.h"
#include "Ordana/steps/portforwarding/TService.h"

#include <memory>

struct TRule {
  // Empty records of its own at first; readers and the rule editor put in the shared ones of the
  // service and host lists, or fill these.
  std::shared_ptr<TService> Service = std::make_shared<TService>();
  bool FirewallMark = false;  // read from the firewall or NAT tables, or made in the editor
  bool NatMark = false;       // a NAT server entry with the same ports exists
  std::shared_ptr<THost> Host = std::make_shared<THost>();
  // Set by the write: the rule's lines went out and the device answered each.
  bool Written = false;
  // Set by the write: the wizard itself sent none of the rule's lines (a value the dialect's
  // lines cannot carry, a command the model lacks), so the device never had it to refuse.
  bool LeftOut = false;
};
