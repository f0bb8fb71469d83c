#pragma once
// What the port-forwarding family keeps for the whole run: the home network's hosts, the
// applications and the forwarding rules, and the rule editor (made when the rule page first
// asks). Made by the family's store maker when the program is built; a step of the family reaches
// them through FamilyStoresOf<PortForwardingStores>().

#include <memory>
#include <string_view>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"

struct StepServices;
class TfmRule;

struct PortForwardingStores : FamilyStores {
  static constexpr std::string_view kFamily = "portforwarding";

  PortForwardingStores();
  ~PortForwardingStores() override;

  // The rule editor lent to the rule page; made at the first page that asks.
  TfmRule& RuleForm();

  THostList HostList;
  TRulesList RulesList;
  TServicesList ServicesList;
  std::unique_ptr<TfmRule> ruleForm;
};

// The family's store maker.
std::unique_ptr<FamilyStores> CreatePortForwardingStores(StepServices& services);
