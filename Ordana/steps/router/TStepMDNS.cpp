#include "Ordana/steps/router/TStepMDNS.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>

#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"

namespace {
constexpr const char* kAutomatic = "0.0.0.0";
}

void TStepMDNS::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  edDNS1 = manualpages::NewAddressEdit(inner, "edDNS1");
  manualpages::ShowAddress(*edDNS1, state.Dns1);
  laDNS1 = PlaceInput(inner, edDNS1, "laDNS1", 60, 27, 110);
  edDNS2 = manualpages::NewAddressEdit(inner, "edDNS2");
  manualpages::ShowAddress(*edDNS2, state.Dns2);
  laDNS2 = PlaceInput(inner, edDNS2, "laDNS2", 120, 27, 110);
  cbMANUAL_DNS = AddCheckBox(inner, "cbMANUAL_DNS", 10, 27);
  cbMANUAL_DNS->resize(400, 30);
  cbMANUAL_DNS->setChecked(state.Dns1 == kAutomatic && state.Dns2 == kAutomatic);
  CreateNotePanel(inner, 10, 180, 453, 45, QColor(255, 0, 0));
  // Each edit reports into the red note panel created just above, so the panel must exist first.
  for (CEditIPAddr* edit : {edDNS1, edDNS2}) ReportInNote(*edit);
  UpdateEnabled();
  manualpages::OnClickOrKey(cbMANUAL_DNS, cbMANUAL_DNS, [this] { UpdateEnabled(); });
  cbMANUAL_DNS->setFocus();
}

void TStepMDNS::UpdateEnabled() {
  const bool typed = !cbMANUAL_DNS->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{edDNS1, laDNS1, edDNS2, laDNS2})
    w->setEnabled(typed);
}

void TStepMDNS::Apply(QObject* sender, bool& proceed) {
  // Only NEXT is held back by numbers that make no address; other buttons go on and store whatever
  // AddressText returns.
  if (IsNext(sender) && !AddressEditsTaken()) {
    proceed = false;
    return;
  }
  TSetup& state = *Services().setup;
  if (cbMANUAL_DNS->isChecked()) {
    state.Dns1 = state.Dns2 = kAutomatic;
  } else {
    state.Dns1 = manualpages::AddressText(*edDNS1);
    state.Dns2 = manualpages::AddressText(*edDNS2);
  }
}
