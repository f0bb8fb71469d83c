#pragma once
// The text page: the step's text file in the main window's text area.

#include "TStep.h"

class TStepText : public TStep {
 public:
  using TStep::TStep;
  void Execute() override;
};
