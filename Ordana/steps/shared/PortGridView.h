#pragma once
// The place of a port grid on its page, shared by the router's and the gateway's port grid pages:
// the grid under its caption, and the wide note panel under the grid, so that a note never hides
// a port.

#include <QString>

class QTableView;
class QWidget;
class TStepPage;
class TStringGridPVC;

namespace portgridview {

// The grid's left edge and top on the inner panel; the caption goes at the same place, over it.
inline constexpr int kLeft = 27;
inline constexpr int kGridTop = 26;

// The grid's view on inner at (kLeft, kGridTop), and the page's wide note panel (red text) from
// 10 px under the grid down to 10 px above the panel's bottom, never under 40 px high.
QTableView* CreateWithNotePanel(TStepPage& page, QWidget* inner, TStringGridPVC& grid,
                                const QString& programDir);

}  // namespace portgridview
