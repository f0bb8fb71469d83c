#pragma once
// Takes the provider choice from the provider preset file beside the program, so the scenario can
// skip the provider pages: lines 1 to 5 give the logo, country, town, provider and tariff ("Skip").
// No preset file, one that cannot be read, or one of the id layout the start-up reader takes
// (codec ids in lines 2 to 4, the PPP login and password in lines 5 and 6) leads to the provider
// pages ("Next"): a login never becomes a tariff.

#include "Ordana/engine/TStepAlgoritm.h"

#include <QString>
#include <QStringList>

class TSAIsNeedProvider : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // The lines of a preset file as written (line ends removed); nullopt when it cannot be read.
  static std::optional<QStringList> ReadLines(const QString& path);

 protected:
  int GaugeSeconds() const override { return 15; }
  StepResult Work() override;
};
