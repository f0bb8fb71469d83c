/*
 * Page offering ten LAN addresses for a further device. Build fills a read-only two-column grid
 * with each row number and the address Address derives from it and the Wi-Fi mode, then selects
 * the first row and shows a mode-specific note below. Apply turns the selected row into
 * NewDeviceIp and disposes of the grid. A later Apply then finds no grid and does nothing.
 */
#include "Ordana/steps/wifi/TS_WAN_WLAN_AP_NUM.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableWidget>

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kLeft = 27;
constexpr int kTop = 6;
constexpr int kWidths[] = {80, 140};
// The header and the ten rows, with the note below them, fill the page's height.
constexpr int kRowHeight = 20;
constexpr int kNoteHeight = 26;
const QColor kGrey(102, 102, 102);

}  // namespace

std::string TS_WAN_WLAN_AP_NUM::Address(int wlanMode, int number) {
  // The last octet's tens: 7 for a bridge, 8 for every other mode; the row gives the units.
  return std::string(wlanMode == 3 ? "192.168.1.7" : "192.168.1.8") + std::to_string(number - 1);
}

void TS_WAN_WLAN_AP_NUM::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  sgAP_LIST =
      AddGrid(inner, "sgAP_LIST", kTop, kLeft, kWidths[0] + kWidths[1], (kRows + 1) * kRowHeight);
  sgAP_LIST->setColumnCount(2);
  sgAP_LIST->setHorizontalHeaderLabels(
      {Services().languageText("sgAP_LIST_COL1"), Services().languageText("sgAP_LIST_COL2")});
  for (int column = 0; column < 2; ++column) sgAP_LIST->setColumnWidth(column, kWidths[column]);
  sgAP_LIST->horizontalHeader()->setFixedHeight(kRowHeight);
  sgAP_LIST->verticalHeader()->setMinimumSectionSize(kRowHeight);
  sgAP_LIST->verticalHeader()->setDefaultSectionSize(kRowHeight);
  sgAP_LIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgAP_LIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgAP_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgAP_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
  sgAP_LIST->setRowCount(kRows);
  for (int number = 1; number <= kRows; ++number) {
    sgAP_LIST->setItem(number - 1, 0, new QTableWidgetItem(QString::number(number)));
    sgAP_LIST->setItem(
        number - 1, 1,
        new QTableWidgetItem(QString::fromStdString(Address(state.WlanMode, number))));
  }
  sgAP_LIST->selectRow(0);

  // The note starts 2 pixels below the grid: 6 + 11 × 20 + 2 = 228.
  const int noteTop = kTop + (kRows + 1) * kRowHeight + 2;
  CreateNotePanel(inner, 6, noteTop, 460, kNoteHeight, kGrey);
  ShowNote(Services().languageText(state.WlanMode == 3 ? "WLAN_WAD_NUM" : "WLAN_WIFI_NUM"));
}

void TS_WAN_WLAN_AP_NUM::Apply(QObject*, bool&) {
  if (!sgAP_LIST) return;
  TSetup& state = *Services().setup;
  // currentRow is -1 when nothing is selected; the clamp then takes row 0, the first address.
  const int row = std::clamp(sgAP_LIST->currentRow(), 0, kRows - 1);
  state.NewDeviceIp = Address(state.WlanMode, row + 1);
  sgAP_LIST->hide();
  sgAP_LIST->deleteLater();
  sgAP_LIST = nullptr;
}
