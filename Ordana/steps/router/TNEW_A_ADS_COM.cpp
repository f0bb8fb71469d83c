/*
 * Finds the device on the network after the page has been drawn. Work sets the gauge and schedules
 * the search 50 ms later. The search maps DeviceSearch2's result code to an outcome, and if that
 * fails it probes fixed addresses. A found device yields "2_SAME_IP" instead of "Present" when two
 * entries share an IP but differ in MAC.
 */
#include "Ordana/steps/router/TNEW_A_ADS_COM.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/TADS4.h"
#include "Ordana/device/TOvTel.h"

#include <QTimer>

#include <stdexcept>

// Compares every pair once (j starts after i), so n devices take n(n-1)/2 comparisons; an empty or
// one-device list is never a duplicate.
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
  if (!ADS4 || !OvTel) throw std::runtime_error("the device search is not set up");
  ADS4->Rollback();
  const uint8_t found = ADS4->DeviceSearch2(*OvTel);
  const auto present = [this] {
    return HasDuplicateAddress(ADS4->Devices()) ? "2_SAME_IP" : "Present";
  };
  switch (found) {
    case 0:
      NameOutcome(present());
      return;
    case 3:
      NameOutcome("NoAdapters");
      return;
    case 4:
      NameOutcome("CableNotConnected");
      return;
    // Every search code other than 0, 3 and 4 falls through to probing the fixed addresses.
    default:
      break;
  }
  const uint8_t probed = ADS4->ProbeFixedAddresses(*OvTel);
  // A probe result of 0 counts as found, 5 names "NotSupported" and any other value "NotPresent".
  NameOutcome(probed == 0 ? present() : probed == 5 ? "NotSupported" : "NotPresent");
}
