/*
 * Runs the static route list page. Build marks the setup as wanting routes, then lays out a note,
 * a two-column grid filled from the wizard state's routes, and three buttons in a row. Every click
 * sets the state's rebuild and reload flags. Add and Edit then prepare the route the route page
 * shows and run a hidden transition. Delete removes the chosen route from the list and refills the
 * grid in place.
 */
#include "Ordana/steps/routes/TS_WAN_SROUTE_LIST.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardLook.h"

namespace {

// Indexed by Button: Add and Edit name their transitions, and Delete has none (nullptr), so its
// button is named "_Del" instead.
constexpr const char* kTransitions[] = {"_Add", "_Edit", nullptr};
constexpr int kColumnWidth = 130;
constexpr int kLeft = 27;
constexpr int kGridTop = 72;
// Horizontal step between button lefts; buttons are 90 wide, so they stand 10 apart.
constexpr int kButtonGap = 100;

}  // namespace

void TS_WAN_SROUTE_LIST::Build(QWidget* inner) {
  Services().setup->RoutesWanted = true;
  laNote = new QLabel(inner);
  laNote->setObjectName("STATIC_ROUTE_LIST_NOTE");
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  StyleWizardFont(laNote);
  laNote->setGeometry(kLeft, 8, inner->width() - 2 * kLeft, kGridTop - 12);
  laNote->setText(Services().languageText("STATIC_ROUTE_LIST_NOTE"));
  laNote->show();

  // Buttons sit 38 above the bottom, and the grid ends 12 above them.
  const int buttonTop = inner->height() - 38;
  // Room for a scroll bar beside the two columns.
  sgSROUTE_LIST = AddGrid(inner, "sgSROUTE_LIST", kGridTop, kLeft, 2 * kColumnWidth + 20,
                          buttonTop - kGridTop - 12);
  sgSROUTE_LIST->setColumnCount(2);
  sgSROUTE_LIST->setHorizontalHeaderLabels({Services().languageText("sgSROUTE_LIST_COL1"),
                                            Services().languageText("sgSROUTE_LIST_COL2")});
  sgSROUTE_LIST->setColumnWidth(0, kColumnWidth);
  sgSROUTE_LIST->setColumnWidth(1, kColumnWidth);
  sgSROUTE_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgSROUTE_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
  FillGrid();

  // Loop index i is also the Button value, and caption "CHANNEL_LIST_BUTTON_<i+1>".
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(inner);
    button->setObjectName(i == Delete ? QString("_Del") : QString(kTransitions[i]));
    TfmMAIN::StyleButtonAt(button, kLeft + kButtonGap * i, buttonTop, 90, 20);
    button->setText(Services().languageText("CHANNEL_LIST_BUTTON_" + QString::number(i + 1)));
    QObject::connect(button, &QPushButton::clicked, button,
                     [this, i] { ButtonClick(static_cast<Button>(i)); });
    button->show();
    Buttons[static_cast<std::size_t>(i)] = button;
  }
}

void TS_WAN_SROUTE_LIST::FillGrid() {
  const auto& list = Services().setup->Routes;
  sgSROUTE_LIST->clearContents();
  // An empty list still gets one row, so the grid shows an empty line and not a bare header.
  sgSROUTE_LIST->setRowCount(std::max<int>(1, static_cast<int>(list.size())));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TSRoute* route = list[i].get();
    int column = 0;
    // A null entry shows as a row of empty cells.
    for (const std::string& text :
         {route ? route->Net : std::string(), route ? route->Bits : std::string()})
      sgSROUTE_LIST->setItem(static_cast<int>(i), column++,
                             new QTableWidgetItem(QString::fromStdString(text)));
  }
  if (!list.empty()) sgSROUTE_LIST->selectRow(0);
}

int TS_WAN_SROUTE_LIST::SelectedRoute() const {
  const int count = static_cast<int>(Services().setup->Routes.size());
  if (count == 0) return -1;
  // With no row current, currentRow is -1 and clamps to 0, so a non-empty list always yields a
  // valid entry.
  return std::clamp(sgSROUTE_LIST->currentRow(), 0, count - 1);
}

void TS_WAN_SROUTE_LIST::ButtonClick(Button button) {
  TSetup& state = *Services().setup;
  // These flags are set for every click, even a Delete on an empty list.
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  const int chosen = SelectedRoute();
  switch (button) {
    case Add:
      state.CurrentRoute = TSRoute{};
      RunTransitionLater(kTransitions[Add]);
      return;
    case Edit: {
      if (chosen < 0 || !state.Routes[chosen]) return;
      state.CurrentRouteIndex = chosen;
      // Edit works on a copy. Edited and Index mark the entry it replaces, which the check does
      // not compare it with.
      TSRoute edited = *state.Routes[chosen];
      edited.Edited = true;
      edited.Index = chosen;
      state.CurrentRoute = edited;
      RunTransitionLater(kTransitions[Edit]);
      return;
    }
    case Delete:
      if (chosen < 0) return;
      // Refilling selects row 0 again, whichever row was deleted.
      state.Routes.erase(state.Routes.begin() + chosen);
      FillGrid();
      return;
  }
}
