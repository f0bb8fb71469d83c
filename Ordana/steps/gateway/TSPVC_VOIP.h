#pragma once
// The gateway's port grid page: which of the gateway's ports (LAN, Wi-Fi, USB, powerline) carries
// which of the tariff's channel groups. The grid stays with the wizard until new channels ask for
// a new one, so coming back shows the user's marks; leaving the page by any button writes it into
// the channel groups, each row into the group it was built for.

#include <QPointer>

#include "Ordana/shell/TStepPage.h"

class QTableView;
class TSetup;
struct VoipPortGrid;

class TSPVC_VOIP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The state's gateway port grid, made empty on first use.
  static VoipPortGrid& PortGrid(TSetup& state);

  void LastPortNote(bool show);

  QPointer<QTableView> View;

 protected:
  void Build(QWidget* inner) override;

 private:
  void BuildGrid();
};
