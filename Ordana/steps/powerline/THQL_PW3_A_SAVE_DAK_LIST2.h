#pragma once
// The third generation's second key write (248): once more for the keys the part refused, each
// with a second try.

#include "Ordana/steps/powerline/DakListWrite.h"

class THQL_PW3_A_SAVE_DAK_LIST2 : public DakListWrite {
 public:
  using DakListWrite::DakListWrite;

 protected:
  StepResult Work() override;
};
