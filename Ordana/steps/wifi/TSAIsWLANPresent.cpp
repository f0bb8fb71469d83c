#include "TSAIsWLANPresent.h"

#include <stdexcept>

#include "IMainView.h"
#include "TDev.h"
#include "TSetup.h"

StepResult TSAIsWLANPresent::Work() {
  if (Services().serviceMode()) return StepResult::None();
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(13);
  const TSetup& state = *Services().setup;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return StepResult::Outcome(state.CurrentDevice->Device.NUM_WIFI > 0 ? "Present" : "Absent");
}
