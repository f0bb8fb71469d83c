#pragma once
// The port-forwarding rules of the current device, as the preparation step reads them and the
// rule page edits them; the usage report counts them.

#include "Ordana/steps/portforwarding/CursorList.h"
#include "Ordana/steps/portforwarding/TRule.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"

class THostList;
class TServicesList;
namespace portforwarding {
class RuleConsole;
}

class TRulesList : public CursorList<TRule> {
 public:
  // Removes the rule at index (out of range: nothing); a custom service goes with it, as the
  // first service of services with exactly its name.
  void Delete(int index, TServicesList& services);

  // No rule's service has this name (compared in upper case).
  bool IsServiceNameFree(const std::string& name) const;
  // Some rule's service has the name of service (compared in upper case).
  bool UsesService(const TService& service) const;
  // Some rule holds this very service (not one of the same name only).
  bool HoldsService(const TService& service) const;
  // No rule's port range overlaps [firstPort, lastPort].
  bool PortsFree(int32_t firstPort, int32_t lastPort) const;
  // Some rule's host has this MAC address (compared in upper case).
  bool UsesHostMac(const std::string& mac) const;
  // Each rule's host takes the MAC address, name and this-computer mark of the listed host with
  // its address; without one, no MAC, the name "-" and no mark.
  void ResolveHosts(const THostList& hosts);

  // The device's rules, in the console dialect of the device kind (portforwarding::DialectOf;
  // std::out_of_range for a kind without one), over the logged-in console. Reading: the list is
  // cleared and filled (after the services were read: readers look rules up in them), then the
  // rules' hosts, then ResolveHosts. Writing, in this order: the rules over the device's own
  // (each marked Written when its lines were answered), the static leases of the hosts the rules
  // use, the device's apply.
  void ReadRules(uint8_t kind, portforwarding::RuleConsole& console, TServicesList& services,
                 const THostList& hosts);
  void ReadNatHosts(uint8_t kind, portforwarding::RuleConsole& console, TServicesList& services,
                    const THostList& hosts);
  void WriteRules(uint8_t kind, portforwarding::RuleConsole& console, TServicesList& services,
                  const THostList& hosts);
  // The leases the device answered.
  std::vector<portforwarding::BoundLease> WriteStaticLeases(uint8_t kind,
                                                            portforwarding::RuleConsole& console,
                                                            TServicesList& services,
                                                            const THostList& hosts);
  // Whether a line went out to apply the change.
  bool ApplyChanges(uint8_t kind, portforwarding::RuleConsole& console);

  // The rows of the device's rule tables the last reading (ReadRules, then ReadNatHosts) could
  // not read: the write clears those tables, so they count as not read.
  portforwarding::UnreadRows& Unread() { return unread_; }
  const portforwarding::UnreadRows& Unread() const { return unread_; }

 private:
  portforwarding::UnreadRows unread_;
};
