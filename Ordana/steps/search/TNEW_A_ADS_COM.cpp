/*
 * Runs the device search for the search step. Work sets up the gauge and returns Later. A 50 ms
 * timer then runs the search through HandleEvent, with the search's phase callback moving the
 * gauge. The outcome name is picked from the search's result codes and, when needed, a probe of
 * fixed addresses.
 */
#include "Ordana/steps/search/TNEW_A_ADS_COM.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/console/TOvTel.h"

#include <QTimer>

#include <stdexcept>

// Compares each pair once. Two entries with the same IP and the same MAC are one device seen twice
// and do not count.
bool TNEW_A_ADS_COM::HasDuplicateAddress(const TDevList& devices) {
  for (int i = 0; i < devices.Count(); ++i)
    for (int j = i + 1; j < devices.Count(); ++j)
      if (devices.GetDevice(i)->IP == devices.GetDevice(j)->IP &&
          devices.GetDevice(i)->MAC != devices.GetDevice(j)->MAC)
        return true;
  return false;
}

StepResult TNEW_A_ADS_COM::Work() {
  if (IMainView* view = Services().view; view && view->GaugeExists()) {
    view->SetGaugeMax(100);
    view->SetGaugeProgress(2);
  }
  // The page shows before the search blocks the window.
  QTimer::singleShot(50, [this] { HandleEvent([this] { OnSearchTimer(); }); });
  return StepResult::Later();
}

void TNEW_A_ADS_COM::OnSearchTimer() {
  TADS4& search = Devices().Search();
  TOvTel& session = Devices().SearchSession();
  // The bar follows the search's phases; the gauge's own timer only fills the time between them.
  IMainView* view = Services().view;
  search.OnPhase = [view](int percent) {
    if (!view || !view->GaugeExists()) return;
    // Scales to the gauge's own maximum: 50 % of a maximum of 200 sets progress 100.
    view->SetGaugeProgress(percent * view->GaugeMax() / 100);
    view->SetPercentText(QString::number(percent) + " %");
  };
  std::string outcome;
  try {
    outcome = Search(search, session);
  } catch (...) {
    // The callback is cleared on both paths, so later searches never drive this gauge.
    search.OnPhase = nullptr;
    throw;
  }
  search.OnPhase = nullptr;
  NameOutcome(outcome);
}

std::string TNEW_A_ADS_COM::Search(TADS4& search, TOvTel& session) {
  search.Rollback();
  const uint8_t found = search.DeviceSearch2(session);
  const auto present = [&search] {
    return HasDuplicateAddress(search.Devices()) ? "2_SAME_IP" : "Present";
  };
  // Codes 0, 3 and 4 end the search; any other code falls through to the probe.
  switch (found) {
    case 0:
      return present();
    case 3:
      return "NoAdapters";
    case 4:
      return "CableNotConnected";
    default:
      break;
  }
  const uint8_t probed = search.ProbeFixedAddresses(session);
  // Probe code 0 counts as found (and is checked for duplicate addresses), 5 is "NotSupported",
  // and every other code is "NotPresent".
  return probed == 0 ? present() : probed == 5 ? "NotSupported" : "NotPresent";
}
