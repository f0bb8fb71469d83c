#pragma once
// The user's static routes: a grid of address and mask with Add, Edit and Delete below it. Add
// and Edit make the route the route page shows (a new one, or a copy of the chosen entry) and
// run the scenario's hidden transitions "_Add" and "_Edit"; Delete removes the chosen entry and
// the page stays. Showing the page means the user works with a route list.

#include <array>

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TS_WAN_SROUTE_LIST : public TStepPage {
 public:
  using TStepPage::TStepPage;

  enum Button { Add, Edit, Delete };

  QLabel* laNote = nullptr;
  QTableWidget* sgSROUTE_LIST = nullptr;
  std::array<QPushButton*, 3> Buttons{};

  // Shows the route list, one row per route (one empty row for none).
  void FillGrid();
  void ButtonClick(Button button);

 protected:
  void Build(QWidget* inner) override;

 private:
  // The list position of the chosen row; -1 when the list is empty.
  int SelectedRoute() const;
};
