#pragma once
// The port grid page: which of the device's ports carries which service of the tariff. The
// grid stays with the wizard until new channels ask for a new one, so coming back shows the
// user's choice; leaving the page by any button writes it into the port groups.

#include <QPointer>
#include <memory>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TStringGridPVC.h"

class QLabel;
class QTableView;
class TSetup;

// The wizard's grid of the port grid page, and whether its second row is the VoIP service. It
// lives in the wizard state, so each run starts without one.
struct TPortGrid {
  std::unique_ptr<TStringGridPVC> model;
  bool voip = false;
};

class TSPVC : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The state's port grid, made empty on first use.
  static TPortGrid& PortGrid(TSetup& state);

  void LastPortNote(bool show);
  void ShowMapNote();

  QPointer<QTableView> View;

 private:
  void BuildGrid();
  void ShowNoteColoredWide(const QString& text, const QColor& colour);
  QLabel* caption_ = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
