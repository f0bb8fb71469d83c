#pragma once
// Decides by the number of devices the search left: none, many, or one, which becomes the
// current device and is checked for its firmware.

#include "Ordana/engine/TStepAlgoritm.h"

#include <optional>
#include <string>

class TNEW_A_CheckDevCount : public TStepAlgoritm {
 public:
  TNEW_A_CheckDevCount(StepServices& services, int32_t stepId) : TStepAlgoritm(services, stepId) {}

  // The date after the last "|" of a firmware text, "MM/DD/YYYY" or "Mon DD, YYYY", as
  // year * 10000 + month * 100 + day; nullopt when there is none.
  static std::optional<int> ParseFirmwareDate(const std::string& text);

 protected:
  StepResult Work() override;
  // Runs in service mode too.
  bool RunsInServiceMode() const override { return true; }
};
