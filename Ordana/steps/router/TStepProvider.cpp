/*
 * Places the one shared provider form on the page and shows it for the country of the user's
 * location. The page's next-button update is handed to the form, and Apply logs the chosen
 * provider and hides the provider logo when going back.
 */
#include "Ordana/steps/router/TStepProvider.h"

#include <QComboBox>
#include <QCheckBox>

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/TfmProviders.h"
#include "Ordana/steps/shared/LocationCountry.h"

void TStepProvider::Build(QWidget* inner) {
  // Without a registry, the form gets an empty location name.
  LocationName = Services().registry
                     ? locationcountry::CountryOfLocation(GetGeoNation(*Services().registry))
                     : QString();
  TfmProviders& form = TfmProviders::Instance();
  // The single form instance is reparented onto each page's inner widget, inset by one pixel on
  // every side.
  form.setParent(inner);
  form.setGeometry(1, 1, inner->width() - 2, inner->height() - 2);
  form.ShowForm(Services(), LocationName);
}

void TStepProvider::UpdateNextButton() { TfmProviders::Instance().UpdateNextButton(); }

void TStepProvider::Apply(QObject* sender, bool&) {
  TfmProviders& form = TfmProviders::Instance();
  // A manual entry logs nothing; otherwise country, town, provider and tariff are logged as
  // picked.
  if (!form.cbMANUAL->isChecked())
    Services().writeLog(("Provider: " + form.cbCOUNTRY->currentText() + "/" +
                         form.cbTOWN->currentText() + "/" + form.cbPROVIDER->currentText() + "/" +
                         form.cbTARIF->currentText())
                            .toStdString());
  // Only a sender named "prior", in any case, hides the logo, and proceed is never changed.
  if (sender && sender->objectName().toUpper() == "PRIOR") HideProviderLogo(Host());
}
