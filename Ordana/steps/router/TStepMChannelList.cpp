/*
 * Lists the manual channels in a read-only, single-selection grid of name, VPI and VCI, with Add,
 * Edit and Delete buttons under it. Each button records the selected row as the current channel
 * and flags the port grid and the channel list for rebuilding. It then hands its transition name
 * over to be run later. Apply also records the selection as the current channel.
 */
#include "Ordana/steps/router/TStepMChannelList.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"

namespace {
// Each name is both the button's object name and its transition, in button order.
constexpr const char* kTransitions[] = {"_Add", "_Edit", "_Del"};
}

void TStepMChannelList::Build(QWidget* inner) {
  sgCHANNEL_LIST =
      AddGrid(inner, "sgCHANNEL_LIST", 20, 28, inner->width() - 50, inner->height() - 80);
  sgCHANNEL_LIST->setColumnCount(3);
  sgCHANNEL_LIST->setHorizontalHeaderLabels({Services().languageText("sgCHANNEL_LIST_COL1"),
                                             Services().languageText("sgCHANNEL_LIST_COL2"),
                                             Services().languageText("sgCHANNEL_LIST_COL3")});
  sgCHANNEL_LIST->setColumnWidth(0, 290);
  // VPI and VCI share the rest, so no row needs scrolling sideways.
  const int rest = (sgCHANNEL_LIST->width() - 290 - 2) / 2;
  sgCHANNEL_LIST->setColumnWidth(1, rest);
  sgCHANNEL_LIST->setColumnWidth(2, rest);
  sgCHANNEL_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgCHANNEL_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
  const manualchannel::ChannelList& list = manualchannel::Channels(Devices());
  // At least one row, so an empty list still shows a blank line and selectRow(0) has a row to
  // select.
  sgCHANNEL_LIST->setRowCount(std::max<int>(1, static_cast<int>(list.size())));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TPVC& c = *list[i];
    // Falls back to SERVICE_NAME when PVC_NAME is empty.
    const std::string& name = c.PVC_NAME.empty() ? c.SERVICE_NAME : c.PVC_NAME;
    int column = 0;
    for (const std::string* text : {&name, &c.VPI, &c.VCI})
      sgCHANNEL_LIST->setItem(static_cast<int>(i), column++,
                              new QTableWidgetItem(QString::fromStdString(*text)));
  }
  sgCHANNEL_LIST->selectRow(0);

  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(inner);
    button->setObjectName(kTransitions[i]);
    TfmMAIN::StyleButtonAt(button, 25 + 100 * i, inner->height() - 38, 90, 20);
    button->setText(Services().languageText("CHANNEL_LIST_BUTTON_" + QString::number(i + 1)));
    // On an empty list only Add is shown. Edit and Delete stay hidden.
    button->setVisible(i == 0 || !list.empty());
    QObject::connect(button, &QPushButton::clicked, button, [this, i] { ButtonClick(i); });
    Buttons[static_cast<std::size_t>(i)] = button;
  }
}

// When there is no current row, currentRow gives -1, which becomes row 0.
int TStepMChannelList::SelectedChannel() const { return std::max(0, sgCHANNEL_LIST->currentRow()); }

void TStepMChannelList::ButtonClick(int position) {
  TSetup& state = *Services().setup;
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  state.CurrentChannelIndex = SelectedChannel();
  // The gauge moves to 2 only when a view exists and has a gauge.
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeProgress(2);
  RunTransitionLater(kTransitions[position]);
}

void TStepMChannelList::Apply(QObject*, bool&) {
  Services().setup->CurrentChannelIndex = SelectedChannel();
}
