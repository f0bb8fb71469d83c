#pragma once
// The IPTV port page of the R-720W: the router keeps no readable choice, so the page shows the
// one remembered for the model and remembers the new one when it is left.

#include "Ordana/steps/iptv/PortBoxPage.h"

class TS_PORT_MAPPING : public PortBoxPage {
 public:
  using PortBoxPage::PortBoxPage;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The model name the choice is remembered under; empty when it cannot be a registry key.
  std::string RegistryModel() const;
};
