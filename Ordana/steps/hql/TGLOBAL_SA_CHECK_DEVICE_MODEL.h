#pragma once
// Opens the model's web page in the browser when its host answers, so the user lands on it at
// the end instead of the provider's start page. Nothing opens once the menu is final, nor for a
// model without a page or a host that does not answer; the outcome is always "Next".

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TGLOBAL_SA_CHECK_DEVICE_MODEL : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // The host of a web address, by its URL parse (any scheme); empty when it names none.
  static std::string PageHost(const std::string& url);

 protected:
  int GaugeSeconds() const override { return 15; }
  StepResult Work() override;
};
