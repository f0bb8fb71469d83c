/*
 * Builds and reads the survey grid page. Build lays out the grid, fills it from the survey view
 * and adds the new-network box, and Apply stores the box and the chosen row in the wizard state.
 * Both call Shown, so a grid row and its surveyed network share a position while the survey list
 * stays unchanged. Apply then deletes the grid and hides the box.
 */
#include "Ordana/steps/wifi/TS_WAN_WLAN_List.h"

#include <algorithm>

#include <QCheckBox>
#include <QTableWidget>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSurvey.h"

namespace {

constexpr int kLeft = 27;
constexpr int kTop = 10;
constexpr int kBoxHeight = 30;
// Name, security, signal, channel; room for a scroll bar beside them.
constexpr int kWidths[] = {200, 100, 60, 45};
constexpr int kScrollBar = 20;

// With no survey held this yields an empty list, so callers treat no survey as no networks.
std::vector<const TWLAN*> Shown(const TSetup& state) {
  return state.WlanNetworks ? wifi::SurveyView(*state.WlanNetworks) : std::vector<const TWLAN*>();
}

}  // namespace

void TS_WAN_WLAN_List::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  // Modes below 2 get a fourth, channel column; the caption count then decides how many kWidths
  // entries are used.
  const bool withChannel = state.WlanMode < 2;
  QStringList captions;
  for (const char* key : {"sgWLAN_LIST_COL1", "sgWLAN_LIST_COL3", "sgWLAN_LIST_COL4"})
    captions << Services().languageText(key);
  if (withChannel) captions << Services().languageText("sgWLAN_LIST_COL5");

  // For example, with the channel column the width is 20+200+100+60+45 = 425, and without it 380.
  int width = kScrollBar;
  for (int column = 0; column < captions.size(); ++column) width += kWidths[column];
  const int boxTop = inner->height() - kBoxHeight;
  // The grid ends 8 pixels above the box row at the foot of the page.
  sgWLAN_LIST = AddGrid(inner, "sgWLAN_LIST", kTop, kLeft, width, boxTop - kTop - 8);
  sgWLAN_LIST->setColumnCount(static_cast<int>(captions.size()));
  sgWLAN_LIST->setHorizontalHeaderLabels(captions);
  for (int column = 0; column < captions.size(); ++column)
    sgWLAN_LIST->setColumnWidth(column, kWidths[column]);
  sgWLAN_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgWLAN_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
  FillGrid();

  cbWAN_WLAN_AP_NEW = AddCheckBox(inner, "cbWAN_WLAN_AP_NEW", boxTop, kLeft);
  // With nothing found, an offered box is ticked and disabled, so a new network is the only way
  // on; where it is not offered it stays unticked and hidden.
  const bool found = !Shown(state).empty();
  cbWAN_WLAN_AP_NEW->setVisible(OffersNewNetwork());
  cbWAN_WLAN_AP_NEW->setEnabled(found);
  cbWAN_WLAN_AP_NEW->setChecked(!found && OffersNewNetwork());

  // The title line shows the no-networks text only for an empty survey and is cleared otherwise.
  if (Services().view)
    Services().view->SetTitleLine(
        TitleLine::StepName, found ? QString() : Services().addedText(addedtexts::kWlanNoNetworks));
}

void TS_WAN_WLAN_List::FillGrid() {
  const std::vector<const TWLAN*> shown = Shown(*Services().setup);
  // At least one row, so an empty survey still shows one blank line.
  sgWLAN_LIST->setRowCount(std::max<int>(1, static_cast<int>(shown.size())));
  // Code 0 reads as the language's word for no, codes 1 to 5 index kNames, and any higher code
  // shows as three question marks.
  const auto security = [this](uint8_t code) -> QString {
    static const char* const kNames[] = {nullptr, "WEP", "WPA", "WPA2", "WPA-PSK", "WPA2-PSK"};
    if (code == 0) return Services().languageText("no");
    return code < std::size(kNames) ? QString(kNames[code]) : QString("???");
  };
  for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
    const TWLAN& network = *shown[static_cast<std::size_t>(row)];
    const QString texts[] = {QString::fromStdString(network.Ssid), security(network.Security),
                             QString::number(network.Signal) + "%",
                             QString::number(network.Channel)};
    // Only the grid's own columns are filled, so the channel text is dropped when there is no
    // fourth column.
    for (int column = 0; column < sgWLAN_LIST->columnCount(); ++column)
      sgWLAN_LIST->setItem(row, column, new QTableWidgetItem(texts[column]));
  }
  // Selecting the first row gives Apply a choice even if the user clicks nothing.
  if (!shown.empty()) sgWLAN_LIST->selectRow(0);
}

void TS_WAN_WLAN_List::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  // The choice is 1 only when the box exists and is ticked.
  state.WlanListChoice = cbWAN_WLAN_AP_NEW && cbWAN_WLAN_AP_NEW->isChecked() ? 1 : 0;
  // The record is made even when nothing is shown, so later pages find one.
  if (!state.CurrentWlan) state.CurrentWlan.emplace();
  const std::vector<const TWLAN*> shown = Shown(state);
  if (shown.empty() || !sgWLAN_LIST) return;
  // With no current row (-1) the clamp takes the first network.
  const int row = std::clamp(sgWLAN_LIST->currentRow(), 0, static_cast<int>(shown.size()) - 1);
  *state.CurrentWlan = *shown[static_cast<std::size_t>(row)];
  // The pointer is cleared at once, so a later Apply returns before touching the grid.
  sgWLAN_LIST->hide();
  sgWLAN_LIST->deleteLater();
  sgWLAN_LIST = nullptr;
  cbWAN_WLAN_AP_NEW->hide();
}
