#pragma once
// Small helpers shared by the router set-up steps.

#include <QString>
#include <string>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"

namespace routersteps {

// Channel and model values are compared in upper case.
inline std::string Upper(const std::string& text) {
  return QString::fromStdString(text).toUpper().toStdString();
}

// The progress gauge's maximum: the action's expected length in seconds.
inline void SetGauge(StepServices& services, int max) {
  if (services.view) services.view->SetGaugeMax(max);
}

}  // namespace routersteps
