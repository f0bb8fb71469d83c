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

class TSPVC : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The wizard's grid of this page, and whether its second row is the VoIP service.
  struct Grid {
    std::unique_ptr<TStringGridPVC> model;
    bool voip = false;
  };
  static Grid& PortGrid();

  void LastPortNote(bool show);
  void ShowMapNote();

  QPointer<QTableView> View;

 private:
  void BuildGrid();
  void ShowNoteColoredWide(const QString& text, const QColor& colour);
  QLabel* caption_ = nullptr;
};
