/*
 * Shows four chained lists (country, town, provider, tariff) over the provider database and keeps
 * each choice in the wizard state. A choice at one level refills the level below from that choice,
 * and the chain runs down to the tariff and the NEXT button. A label lies over each box that has
 * no selection and opens the box when clicked. The manual check box clears all four choices,
 * remembers them in indexes_ and restores them when it is unchecked. ShowForm must set the
 * services before any of the change handlers runs, because every handler reads the wizard state
 * through them.
 */
#include "Ordana/shell/TfmProviders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/IPageHost.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/shell/WizardLook.h"

namespace {

// Hint texts shown over a box that has no selection; they are blanked while the manual check box
// is checked.
const QString kCountryPrompt = QStringLiteral("(выберите страну из списка)");
const QString kTownPrompt = QStringLiteral("(выберите населённый пункт из списка)");
const QString kProviderPrompt = QStringLiteral("(выберите провайдера из списка)");
const QString kTariffPrompt = QStringLiteral("(выберите услугу из списка)");

QLabel* Caption(QWidget* parent, const QString& text, int top) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(33, top, 300, 18);
  StyleWizardFont(label);
  return label;
}

// findText gives -1 for a name that is not in the list, so an empty or unknown name leaves the box
// with no selection at all.
void Select(QComboBox* combo, const QString& name) {
  combo->setCurrentIndex(combo->findText(name));
}

// A filled list starts without a selection (Qt would select the first entry).
void Fill(QComboBox* combo, const std::vector<ComboItem>& items) {
  FillComboBox(*combo, items);
  combo->setCurrentIndex(-1);
}

// Dereferences svc_ without a check: it is null until ShowForm has run.
TSetup& State(StepServices* services) { return *services->setup; }

}  // namespace

TfmProviders::TfmProviders() {
  setObjectName("fmProviders");
  resize(548, 304);
  SetBackground(this, kPageColour);
  laCOUNTRY = Caption(this, QStringLiteral("Страна"), 8);
  laTOWN = Caption(this, QStringLiteral("Населенный пункт"), 65);
  laPROVIDER = Caption(this, QStringLiteral("Провайдер"), 124);
  laTARIF = Caption(this, QStringLiteral("Услуга"), 179);
  const int tops[] = {29, 86, 144, 199};
  QComboBox** combos[] = {&cbCOUNTRY, &cbTOWN, &cbPROVIDER, &cbTARIF};
  QLabel** prompts[] = {&paCOUNTRY, &paTOWN, &paPROVIDER, &paTARIF};
  const char* names[] = {"COUNTRY", "TOWN", "PROVIDER", "TARIF"};
  for (int i = 0; i < 4; ++i) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString("cb") + names[i]);
    // The form is already resized to 548 wide here, so each box is 548 - 135 = 413 wide.
    combo->setGeometry(33, tops[i], width() - 135, 24);
    StyleWizardFont(combo);
    // The prompt lies on the box's text field and lets the box's own face show around its text.
    auto* prompt = new QLabel(this);
    prompt->setObjectName(QString("pa") + names[i]);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The edit-field rectangle is in the combo box's own coordinates; it is moved by the box's
    // position because the label is a child of the form, not of the box.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    prompt->setGeometry(field.translated(combo->pos()));
    StyleWizardFont(prompt);
    prompt->installEventFilter(this);
    *combos[i] = combo;
    *prompts[i] = prompt;
  }
  cbMANUAL = new QCheckBox(QStringLiteral("моего провайдера нет в списке"), this);
  cbMANUAL->setObjectName("cbMANUAL");
  cbMANUAL->setGeometry(33, 231, 264, 21);
  StyleWizardFont(cbMANUAL);
  cbMANUAL->installEventFilter(this);

  // activated comes only from the user and not from setCurrentIndex, so countryPicked_ marks a
  // real choice, after which the location country no longer overrides the list.
  connect(cbCOUNTRY, &QComboBox::activated, this, [this] {
    countryPicked_ = true;
    cbCOUNTRYChange();
  });
  connect(cbTOWN, &QComboBox::activated, this, [this] { cbTOWNChange(); });
  connect(cbPROVIDER, &QComboBox::activated, this, [this] { cbPROVIDERChange(); });
  connect(cbTARIF, &QComboBox::activated, this, [this] { cbTARIFChange(); });
  connect(cbMANUAL, &QCheckBox::clicked, this, [this] { cbMANUALClick(); });
}

TfmProviders& TfmProviders::Instance() {
  // The QPointer becomes null when the form is deleted together with a window that took it, so the
  // next call builds a fresh form.
  static QPointer<TfmProviders> form;
  if (!form) form = new TfmProviders;
  return *form;
}

bool TfmProviders::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    QComboBox* combos[] = {cbCOUNTRY, cbTOWN, cbPROVIDER, cbTARIF};
    QLabel* prompts[] = {paCOUNTRY, paTOWN, paPROVIDER, paTARIF};
    for (int i = 0; i < 4; ++i)
      if (watched == prompts[i] && combos[i]->count() > 0) {
        combos[i]->setFocus();
        combos[i]->showPopup();
        return true;
      }
  }
  // Any key on the check box acts as a click on it.
  if (watched == cbMANUAL && event->type() == QEvent::KeyPress) {
    // toggle does not emit clicked, so the handler is called directly; returning true keeps the
    // check box from handling the key itself as well.
    cbMANUAL->toggle();
    cbMANUALClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfmProviders::ShowForm(StepServices& services, const QString& locationCountry) {
  if (!XMLProvider) throw std::logic_error("provider page without the provider database");
  svc_ = &services;
  locationCountry_ = locationCountry;
  TSetup& state = State(svc_);
  for (QComboBox* combo : {cbCOUNTRY, cbTOWN, cbPROVIDER, cbTARIF}) combo->setEnabled(true);
  cbMANUAL->setChecked(state.ManualMode);
  state.PppoePassThrough = false;
  // The channel list is loaded at most once, on the first show while no provider preset is loaded,
  // and only for an ADSL device.
  if (state.ChannelsLoadPending && !state.ProviderPresetLoaded) {
    state.ChannelsLoadPending = false;
    if (state.CurrentDevice && state.CurrentDevice->Device.LINK_TYPE_ADSL && XMLChannel)
      XMLChannel->Load();
  }
  Fill(cbCOUNTRY, XMLProvider->FillCountries());
  if (state.ProviderPresetLoaded) XMLProvider->CountryName(state.PresetCountryId, state.Country);
  if (!state.Country.isEmpty()) Select(cbCOUNTRY, state.Country);
  // The location country is applied after the saved country and so replaces it, but only until the
  // user has picked a country on this page.
  if (!countryPicked_ && !locationCountry_.isEmpty() && cbCOUNTRY->findText(locationCountry_) >= 0)
    Select(cbCOUNTRY, locationCountry_);
  // Runs the whole chain down to the tariff and the NEXT button.
  cbCOUNTRYChange();
  show();
}

void TfmProviders::EnableWithEntries(QComboBox* combo, bool selectSingle) {
  // A box stays disabled when it is empty or while the provider is entered by hand.
  combo->setEnabled(combo->count() > 0 && !cbMANUAL->isChecked());
  // Towns and providers auto-select a single entry; tariffs pass false because cbPROVIDERChange
  // chooses their entry itself.
  if (selectSingle && combo->count() == 1) combo->setCurrentIndex(0);
}

void TfmProviders::ShowPrompt(QComboBox* combo, QLabel* prompt, const QString& text) {
  prompt->setText(cbMANUAL->isChecked() ? QString() : text);
  prompt->setVisible(combo->currentIndex() < 0 && !cbMANUAL->isChecked());
  prompt->raise();
}

void TfmProviders::ShowLogo(const QString& fileName) {
  if (svc_ && svc_->pages) ShowProviderLogo(*svc_->pages, fileName);
}

void TfmProviders::ShowChosenLogo() {
  const TSetup& s = State(svc_);
  QString logo;
  // The tariff's logo comes first, then the provider's; if neither has one, an empty name is
  // passed on.
  XMLProvider->GetTariffLogo(s.Country, s.Town, s.Provider, s.Tariff, logo);
  if (logo.isEmpty()) XMLProvider->GetProviderLogo(s.Country, s.Town, s.Provider, logo);
  ShowLogo(logo);
}

void TfmProviders::cbCOUNTRYChange() {
  TSetup& state = State(svc_);
  // Remembered so that unchecking the manual box can bring the selection back.
  indexes_[0] = cbCOUNTRY->currentIndex();
  state.Country = cbCOUNTRY->currentText();
  // The saved town is selected again when the new country's list still holds it; otherwise the
  // town box has no selection unless the list has exactly one entry.
  Fill(cbTOWN, XMLProvider->FillTowns(state.Country));
  if (state.ProviderPresetLoaded) XMLProvider->TownName(state.PresetTownId, state.Town);
  Select(cbTOWN, state.Town);
  EnableWithEntries(cbTOWN, true);
  cbTOWNChange();
  ShowPrompt(cbCOUNTRY, paCOUNTRY, kCountryPrompt);
}

void TfmProviders::cbTOWNChange() {
  TSetup& state = State(svc_);
  indexes_[1] = cbTOWN->currentIndex();
  state.Town = cbTOWN->currentText();
  Fill(cbPROVIDER, XMLProvider->FillProviders(state.Country, state.Town));
  if (state.ProviderPresetLoaded) XMLProvider->ProviderName(state.PresetProviderId, state.Provider);
  Select(cbPROVIDER, state.Provider);
  ShowChosenLogo();
  EnableWithEntries(cbPROVIDER, true);
  cbPROVIDERChange();
  ShowPrompt(cbTOWN, paTOWN, kTownPrompt);
}

void TfmProviders::cbPROVIDERChange() {
  TSetup& state = State(svc_);
  indexes_[2] = cbPROVIDER->currentIndex();
  state.Provider = cbPROVIDER->currentText();
  // The tariff last chosen stays while its provider does (a return to the page, the same
  // provider picked again); a provider new to the page starts from its first tariff.
  const std::array<QString, 3> provider{state.Country, state.Town, state.Provider};
  // Example: the last tariff T was chosen under {A, B, P}; if P is picked again, T is kept and
  // selected if it is still listed; if Q is picked, kept stays empty and the first tariff is
  // chosen.
  const QString kept = provider == tariffProvider_ ? state.Tariff : QString();
  Fill(cbTARIF, XMLProvider->FillTariffs(state.Country, state.Town, state.Provider));
  if (cbMANUAL->isChecked()) {
    ShowLogo(QString());
  } else {
    QString logo;
    XMLProvider->GetProviderLogo(state.Country, state.Town, state.Provider, logo);
    ShowLogo(logo);
  }
  EnableWithEntries(cbTARIF, false);
  const int keptIndex = kept.isEmpty() ? -1 : cbTARIF->findText(kept);
  // Unlike the other boxes, the tariff box always gets a selection when it has entries, so NEXT is
  // enabled as soon as a provider with tariffs is chosen.
  if (cbTARIF->count() > 0) cbTARIF->setCurrentIndex(keptIndex >= 0 ? keptIndex : 0);
  cbTARIFChange();
  ShowPrompt(cbPROVIDER, paPROVIDER, kProviderPrompt);
}

void TfmProviders::cbTARIFChange() {
  TSetup& state = State(svc_);
  indexes_[3] = cbTARIF->currentIndex();
  state.Tariff = cbTARIF->currentText();
  // The remembered provider changes only when a tariff is actually selected.
  if (cbTARIF->currentIndex() >= 0) tariffProvider_ = {state.Country, state.Town, state.Provider};
  if (cbMANUAL->isChecked())
    ShowLogo(QString());
  else
    ShowChosenLogo();
  UpdateNextButton();
  ShowPrompt(cbTARIF, paTARIF, kTariffPrompt);
}

void TfmProviders::cbMANUALClick() {
  TSetup& state = State(svc_);
  QComboBox* combos[] = {cbCOUNTRY, cbTOWN, cbPROVIDER, cbTARIF};
  const bool manual = cbMANUAL->isChecked();
  if (manual) {
    for (int i = 0; i < 4; ++i) {
      // Saved before the boxes are cleared; setCurrentIndex does not emit activated, so the chain
      // does not run here.
      indexes_[i] = combos[i]->currentIndex();
      combos[i]->setCurrentIndex(-1);
    }
    UpdateNextButton();
  } else {
    // A copy, because cbCOUNTRYChange overwrites indexes_. The town and provider names are read
    // from the lists still in place and stored in the state, because the chain selects by those
    // names when it refills the lists.
    const auto remembered = indexes_;
    cbCOUNTRY->setCurrentIndex(remembered[0]);
    state.Town = remembered[1] >= 0 ? cbTOWN->itemText(remembered[1]) : QString();
    state.Provider = remembered[2] >= 0 ? cbPROVIDER->itemText(remembered[2]) : QString();
    cbCOUNTRYChange();
  }
  const QString prompts[] = {kCountryPrompt, kTownPrompt, kProviderPrompt, kTariffPrompt};
  QLabel* panels[] = {paCOUNTRY, paTOWN, paPROVIDER, paTARIF};
  for (int i = 0; i < 4; ++i) ShowPrompt(combos[i], panels[i], prompts[i]);
  // The flags make other steps rebuild their port grid and reload the channels after a change of
  // mode.
  state.ManualMode = manual;
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  // The logo is changed here only when no preset name is set.
  if (state.PresetName.empty()) {
    if (manual)
      ShowLogo(QString());
    else
      ShowChosenLogo();
  }
  // Runs after the chain, so it overrides the per-box enabling that EnableWithEntries did.
  for (QComboBox* combo : combos) combo->setEnabled(!manual);
}

void TfmProviders::UpdateNextButton() {
  if (svc_ && svc_->view)
    svc_->view->SetNextButtonsEnabled(cbTARIF->currentIndex() >= 0 || cbMANUAL->isChecked());
}
