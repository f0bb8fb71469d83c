#pragma once
// The provider form: country, town, provider and tariff as cascading lists over the provider
// database, filtered for the current device, and "my provider is not listed". Made once and
// moved onto each provider page.

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
struct StepServices;

class TfmProviders : public QWidget {
 public:
  TfmProviders();
  // The form of the run; made again when the window it was on took it along.
  static TfmProviders& Instance();

  // Prepares the lists from the wizard state and shows the form. locationCountry is the
  // country of the user's location ("" when unknown).
  void ShowForm(StepServices& services, const QString& locationCountry);
  // NEXT is enabled exactly when a tariff is chosen or the provider is not listed.
  void UpdateNextButton();

  QComboBox *cbCOUNTRY, *cbTOWN, *cbPROVIDER, *cbTARIF;
  QLabel *paCOUNTRY, *paTOWN, *paPROVIDER, *paTARIF;
  QLabel *laCOUNTRY, *laTOWN, *laPROVIDER, *laTARIF;
  QCheckBox* cbMANUAL;

  void cbCOUNTRYChange();
  void cbTOWNChange();
  void cbPROVIDERChange();
  void cbTARIFChange();
  void cbMANUALClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPrompt(QComboBox* combo, QLabel* prompt, const QString& text);
  void ShowChosenLogo();
  void ShowLogo(const QString& fileName);
  void EnableWithEntries(QComboBox* combo, bool selectSingle);

  std::array<int, 4> indexes_{-1, -1, -1, -1};
  // The country, town and provider of the tariff last chosen.
  std::array<QString, 3> tariffProvider_;
  QString locationCountry_;
  bool countryPicked_ = false;  // the user chose the country on the page
  StepServices* svc_ = nullptr;
};
