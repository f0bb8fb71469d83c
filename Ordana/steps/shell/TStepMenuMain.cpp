#include "Ordana/steps/shell/TStepMenuMain.h"

#include <QWidget>

#include "Ordana/shell/ProviderLogo.h"

void TStepMenuMain::Build(QWidget* inner) {
  TStepMenu::Build(inner);
  // A family that can do more than the usual lines runs its menu down over the foot of the page:
  // the list of supported devices there gives way, so no line is covered.
  if (RowsBottom() + 4 <= inner->height() - 60)
    ShowWideNote(Services().languageText("SupportedDevices"));
  IPageHost& host = Host();
  if (FindProviderPresetFile(host.ProgramDir()).isEmpty()) HideProviderLogo(host);
  PlaceLineNote(Inner()->height() - 143, 84);
}
