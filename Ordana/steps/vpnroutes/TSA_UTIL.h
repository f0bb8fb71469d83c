#pragma once
// The VPN tariff's set-up: the provider's networks routed through the provider's gateway on the
// device and through the device on the PC, then the provider's utility started with the account
// (the password on its standard input). A tariff without a utility is skipped; a typed server the
// utility cannot take goes back to its page, and a utility that cannot be run leads to the page
// that says the VPN is not set up, both before anything is written.

#include <optional>

#include "Ordana/steps/base/ConsoleAction.h"

class TXMLProvider;

class TSA_UTIL : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 25; }
  StepResult Work() override;

 private:
  // Writes the tariff's routes; an outcome when the step ends there.
  std::optional<StepResult> WriteRoutes(const TXMLProvider& tariff);
  // Where a tariff whose utility did not run leads: the page that says the VPN is not set up.
  std::string NotSetUp() const;
};
