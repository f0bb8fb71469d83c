#pragma once
// A call routing page: one kind of calls (local or long-distance) goes over the city line or the
// Internet, each with the other line as reserve or without. The two pages differ only in their
// names, texts and the plan's fields they keep (CallRouteKeys).

#include <cstdint>

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QRadioButton;
class TVOGSIP;

struct CallRouteKeys {
  const char* title;      // the caption over the choice
  const char* cityRadio;  // the city line, with its reserve box under it
  const char* cityReserve;
  const char* internetRadio;  // the Internet, with its reserve box
  const char* internetReserve;
  const char* note;         // the language text of the note, with [D1] and [D2]
  uint8_t TVOGSIP::*route;  // 0 the city line, 1 the Internet
  bool TVOGSIP::*reserve;
  bool namesCity;  // the step title names the chosen city
};

class CallRoutePage : public TStepPage {
 public:
  CallRoutePage(StepServices& services, int32_t stepId, const CallRouteKeys& keys)
      : TStepPage(services, stepId), keys_(keys) {}
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QRadioButton* rbCity = nullptr;
  QCheckBox* cbCityReserve = nullptr;
  QRadioButton* rbInternet = nullptr;
  QCheckBox* cbInternetReserve = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  // Each reserve box answers only while its own line is chosen.
  void RouteChanged();
  const CallRouteKeys& keys_;
};
