#pragma once
// The third generation's write of the registered keys (246): the records made anew from the keys
// the registry keeps, each written with a second try and marked whether the part took it.

#include "Ordana/steps/powerline/DakListWrite.h"

class THQL_PW3_A_SAVE_DAK_LIST : public DakListWrite {
 public:
  using DakListWrite::DakListWrite;

 protected:
  StepResult Work() override;
};
