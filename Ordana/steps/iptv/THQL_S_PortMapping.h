#pragma once
// The IPTV port page of the HQL routers: a note on the model's choices, a box per port the
// receiver may take (two on SALVANTO 4G; the fourth is the HomePlug AV side on VRX718S EE) and a
// warning not to take the PC's own port. Leaving it stores the choice (IptvConnector).

#include "Ordana/steps/iptv/PortBoxPage.h"

class QLabel;

class THQL_S_PortMapping : public PortBoxPage {
 public:
  using PortBoxPage::PortBoxPage;

  QLabel* laNote = nullptr;
  QLabel* laWarning = nullptr;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;

 private:
  std::string Model() const;
};
