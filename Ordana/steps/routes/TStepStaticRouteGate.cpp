#include "Ordana/steps/routes/TStepStaticRouteGate.h"

#include <QLabel>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"

void TStepStaticRouteGate::Build(QWidget* inner) {
  edGATE = new CEditIPAddr(inner);
  edGATE->setObjectName("edGATE");
  laGATE = PlaceInput(inner, edGATE, "laGATE", 60, 27, 110);
  try {
    edGATE->SetText(QString::fromStdString(Services().setup->RouteGate));
  } catch (const std::exception&) {
    // A gateway that is no address leaves the field empty for the user to fill.
  }
  edGATE->setFocus();
}

void TStepStaticRouteGate::Apply(QObject*, bool&) {
  QString text;
  edGATE->GetText(text);
  Services().setup->RouteGate = text.toStdString();
}
