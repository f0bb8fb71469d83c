#pragma once
// The VPN tariff's set-up: the provider's networks routed through the provider's gateway on the
// device and through the device on the PC, then the provider's utility started with the account
// (the password on its standard input). A tariff without a utility, or one that cannot be run as
// its data says, is skipped before anything is written.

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
};
