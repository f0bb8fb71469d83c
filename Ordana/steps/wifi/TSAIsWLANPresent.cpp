#include "Ordana/steps/wifi/TSAIsWLANPresent.h"

#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

StepResult TSAIsWLANPresent::Work() {
  if (Services().serviceMode()) return StepResult::None();
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(13);
  const TSetup& state = *Services().setup;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return StepResult::Outcome(state.CurrentDevice->Device.NUM_WIFI > 0 ? "Present" : "Absent");
}
