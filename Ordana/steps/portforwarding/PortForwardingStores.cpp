/*
 * Builds the family's stores; RuleForm makes the TfmRule on its first call and returns that same
 * one on every later call.
 */
#include "Ordana/steps/portforwarding/PortForwardingStores.h"

#include "Ordana/steps/portforwarding/TfmRule.h"

// Defined here, where TfmRule is complete, so the unique_ptr member can be destroyed.
PortForwardingStores::PortForwardingStores() = default;

PortForwardingStores::~PortForwardingStores() = default;

TfmRule& PortForwardingStores::RuleForm() {
  if (!ruleForm) ruleForm = std::make_unique<TfmRule>();
  return *ruleForm;
}

std::unique_ptr<FamilyStores> CreatePortForwardingStores(StepServices&) {
  return std::make_unique<PortForwardingStores>();
}
