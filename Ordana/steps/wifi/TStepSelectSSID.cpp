/*
 * Fills a drop-down from the tariff's matched networks and, on leaving, copies the chosen one into
 * the wizard state as the network to join. Build and Apply each call Matched, so an item's index
 * and its network's position agree while the survey is unchanged.
 */
#include "Ordana/steps/wifi/TStepSelectSSID.h"

#include <QComboBox>
#include <QLabel>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSurvey.h"

namespace {

constexpr int kLeft = 27;
constexpr int kTop = 40;

// The tariff's networks as the network check found them; the items are made from the same list,
// so an item's position is its network's.
std::vector<const TWLAN*> Matched(const TSetup& state) {
  return state.WlanNetworks ? wifi::ExpectedNetworks(*state.WlanNetworks, state.WifiSsidFilter)
                            : std::vector<const TWLAN*>();
}

}  // namespace

void TStepSelectSSID::Build(QWidget* inner) {
  cbSSID = new QComboBox;
  cbSSID->setObjectName("cbSSID");
  laSSID = PlaceInput(inner, cbSSID, "laSSID", kTop, kLeft, inner->width() - 2 * kLeft);
  for (const TWLAN* network : Matched(*Services().setup))
    cbSSID->addItem(QString::fromStdString(wifi::ChoiceItem(*network)));
  // With no match the box starts with no selection (-1), and Apply then copies nothing.
  cbSSID->setCurrentIndex(cbSSID->count() > 0 ? 0 : -1);
  cbSSID->setFocus();
}

void TStepSelectSSID::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  state.WlanListChoice = 0;
  if (!state.CurrentWlan) state.CurrentWlan.emplace();
  const std::vector<const TWLAN*> matched = Matched(state);
  const int chosen = cbSSID ? cbSSID->currentIndex() : -1;
  if (chosen >= 0 && chosen < static_cast<int>(matched.size())) {
    *state.CurrentWlan = *matched[static_cast<std::size_t>(chosen)];
    // Only a real choice turns static addressing off.
    state.WanIpSettings.Static = false;
  }
  // The controls are scheduled for deletion and the pointers cleared, so a repeated Apply keeps
  // the record and copies nothing.
  for (QWidget* control : {static_cast<QWidget*>(cbSSID), static_cast<QWidget*>(laSSID)})
    if (control) {
      control->hide();
      control->deleteLater();
    }
  cbSSID = nullptr;
  laSSID = nullptr;
}
