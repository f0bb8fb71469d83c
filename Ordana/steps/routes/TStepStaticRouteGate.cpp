/*
 * Shows one address edit for the route gateway, filled from the state's RouteGate, and writes the
 * edit's text back to RouteGate on leaving.
 */
#include "Ordana/steps/routes/TStepStaticRouteGate.h"

#include <QColor>
#include <QLabel>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"

void TStepStaticRouteGate::Build(QWidget* inner) {
  edGATE = new CEditIPAddr(inner);
  edGATE->setObjectName("edGATE");
  laGATE = PlaceInput(inner, edGATE, "laGATE", 60, 27, 110);
  CreateNotePanel(inner, 10, 120, 453, 45, QColor(255, 0, 0));
  ReportInNote(*edGATE);
  try {
    edGATE->SetText(QString::fromStdString(Services().setup->RouteGate));
  } catch (const std::exception&) {
    // A gateway that is no address leaves the field empty for the user to fill.
  }
  edGATE->setFocus();
}

void TStepStaticRouteGate::Apply(QObject* sender, bool& proceed) {
  // Only NEXT requires complete address input; other buttons store whatever the edit holds.
  if (IsNext(sender) && !AddressEditsTaken()) {
    proceed = false;
    return;
  }
  QString text;
  edGATE->GetText(text);
  Services().setup->RouteGate = text.toStdString();
}
