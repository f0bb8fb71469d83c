/*
 * Provides the rule list's lookups and hands reading and writing to the console dialect that
 * DialectOf picks for the device kind. Each device call wraps this list together with the services
 * and hosts in a RuleLists bundle, so the dialect fills or reads all three together. Names and MAC
 * addresses are compared in upper case, and port ranges are compared inclusively.
 */
#include "Ordana/steps/portforwarding/TRulesList.h"

#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"

#include <algorithm>

namespace {

const std::string kUnknownHostName = "-";

}  // namespace

// The rule is copied out before erase, so its service stays readable after the list drops it.
// Names match exactly here, unlike the upper-case name checks, so the first service with exactly
// that name is removed.
void TRulesList::Delete(int index, TServicesList& services) {
  if (index < 0 || index >= GetCount()) return;
  const std::shared_ptr<TRule> rule = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  if (rule->Service->Kind == TService::Custom) services.RemoveFirstNamed(rule->Service->Name);
}

bool TRulesList::IsServiceNameFree(const std::string& name) const {
  return std::none_of(items_.begin(), items_.end(), [&](const auto& rule) {
    return EqualInUpperCase(rule->Service->Name, name);
  });
}

bool TRulesList::UsesService(const TService& service) const {
  return !IsServiceNameFree(service.Name);
}

// Compares addresses, not names, so a rule holding another service of the same name does not
// count.
bool TRulesList::HoldsService(const TService& service) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const auto& rule) { return rule->Service.get() == &service; });
}

// Two ranges overlap when each starts no later than the other ends. For example, a rule on 100-200
// blocks 150-300 and 50-100, but not 201-300.
bool TRulesList::PortsFree(int32_t firstPort, int32_t lastPort) const {
  return std::none_of(items_.begin(), items_.end(), [&](const auto& rule) {
    return lastPort >= rule->Service->FirstPort && rule->Service->LastPort >= firstPort;
  });
}

bool TRulesList::UsesHostMac(const std::string& mac) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const auto& rule) { return EqualInUpperCase(rule->Host->Mac, mac); });
}

// Hosts are looked up by IP address. A rule whose address matches no listed host gets no MAC, the
// name "-" and no this-computer mark, and HostCell then shows the address alone.
void TRulesList::ResolveHosts(const THostList& hosts) {
  for (const auto& rule : items_) {
    THost& host = *rule->Host;
    if (const auto found = hosts.FindByIp(host.Ip)) {
      host.Mac = found->Mac;
      host.Name = found->Name;
      host.IsThisPc = found->IsThisPc;
    } else {
      host.Mac.clear();
      host.Name = kUnknownHostName;
      host.IsThisPc = false;
    }
  }
}

void TRulesList::ReadRules(uint8_t kind, portforwarding::RuleConsole& console,
                           TServicesList& services, const THostList& hosts) {
  const portforwarding::RuleDialect& dialect = portforwarding::DialectOf(kind);
  // Both the rules and the unread rows are cleared first, so a reading never mixes with an earlier
  // one. ReadNatHosts clears neither and adds to the current reading.
  Clear();
  unread_.Clear();
  portforwarding::RuleLists lists{*this, services, hosts};
  dialect.ReadRules(console, lists);
}

void TRulesList::ReadNatHosts(uint8_t kind, portforwarding::RuleConsole& console,
                              TServicesList& services, const THostList& hosts) {
  portforwarding::RuleLists lists{*this, services, hosts};
  portforwarding::DialectOf(kind).ReadNatHosts(console, lists);
}

void TRulesList::WriteRules(uint8_t kind, portforwarding::RuleConsole& console,
                            TServicesList& services, const THostList& hosts) {
  portforwarding::RuleLists lists{*this, services, hosts};
  const portforwarding::RuleDialect& dialect = portforwarding::DialectOf(kind);
  // Written and LeftOut are reset on every rule first, so marks from an earlier write cannot carry
  // into this write's results.
  for (int index = 0; index < GetCount(); ++index) {
    Items(index)->Written = false;
    Items(index)->LeftOut = false;
  }
  dialect.WriteRules(console, lists);
}

std::vector<portforwarding::BoundLease> TRulesList::WriteStaticLeases(
    uint8_t kind, portforwarding::RuleConsole& console, TServicesList& services,
    const THostList& hosts) {
  portforwarding::RuleLists lists{*this, services, hosts};
  return portforwarding::DialectOf(kind).WriteStaticLeases(console, lists);
}

bool TRulesList::ApplyChanges(uint8_t kind, portforwarding::RuleConsole& console) {
  return portforwarding::DialectOf(kind).ApplyChanges(console);
}
