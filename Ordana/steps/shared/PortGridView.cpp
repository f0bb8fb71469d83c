/*
 * Places a port grid's view at the shared left edge and top, then the page's red-text wide note
 * panel under it, filling the rest of the inner panel's height.
 */
#include "Ordana/steps/shared/PortGridView.h"

#include <QColor>
#include <QTableView>
#include <algorithm>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TStringGridPVC.h"

namespace portgridview {

namespace {
const QColor kRed(255, 0, 0);
}  // namespace

QTableView* CreateWithNotePanel(TStepPage& page, QWidget* inner, TStringGridPVC& grid,
                                const QString& programDir) {
  QTableView* view = CreatePortGridView(inner, grid, programDir, kLeft, kGridTop);
  const int noteTop = view->geometry().bottom() + 10;
  // Example: a view whose bottom is 200 on a 300 px panel gives a note at 210, 80 px high; a 230
  // px panel gives 10, raised to 40.
  page.CreateWideNotePanel(inner, 10, noteTop, 453, std::max(40, inner->height() - noteTop - 10),
                           kRed);
  return view;
}

}  // namespace portgridview
