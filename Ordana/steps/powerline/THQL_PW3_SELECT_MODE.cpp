/*
 * Page where the third generation's mode (secured, open or off) and its network password are
 * chosen. Build connects the family's run-long form to the main view and the added texts. It
 * checks off when HpavMode is above 1 and secured otherwise, puts a starting password in the edit,
 * and then calls the form's secured-click handler once. Apply reads the radio buttons back into
 * HpavMode as 0, 1 or 2 and the edit into Nmk.
 */
#include "Ordana/steps/powerline/THQL_PW3_SELECT_MODE.h"

#include <QLineEdit>
#include <QRadioButton>

#include <exception>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_SELECT_MODE.h"

namespace {

// The default password in any case, as the password rule sees it.
bool IsDefault(const std::string& nmk, const std::string& defaultNmk) {
  // The comparison ignores case, so a password that differs from the default only in letter case
  // still counts as the default.
  return QString::fromStdString(nmk).compare(QString::fromStdString(defaultNmk),
                                             Qt::CaseInsensitive) == 0;
}

}  // namespace

TfmHQL_PW3_SELECT_MODE& THQL_PW3_SELECT_MODE::Form() const {
  return FamilyStoresOf<PowerlineStores>().SelectModeForm();
}

std::string THQL_PW3_SELECT_MODE::StartingNmk() const {
  const TSetup& state = *Services().setup;
  // The state's password wins when it is set and is not the default, for example one an earlier
  // Apply kept.
  if (!state.Nmk.empty() && !IsDefault(state.Nmk, state.DefaultNmk)) return state.Nmk;
  std::string stored;
  // With no registry the read is skipped; a failing read is logged and treated as nothing stored.
  try {
    if (Services().registry) RegReadPowerlineNmk(stored, state.DefaultNmk, *Services().registry);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("The stored powerline network password cannot be read: ") +
                        e.what());
    stored.clear();
  }
  if (!stored.empty() && !IsDefault(stored, state.DefaultNmk)) return stored;
  // When neither password is usable, the one MakeDefaultSsid makes is used.
  return MakeDefaultSsid().toStdString();
}

void THQL_PW3_SELECT_MODE::Build(QWidget*) {
  TSetup& state = *Services().setup;
  TfmHQL_PW3_SELECT_MODE& form = Form();
  BorrowForm(form);
  IMainView* view = Services().view;
  // The main view outlives the page; a later page that borrows the form sets its own.
  form.EnableNext = [view](bool enabled) {
    if (view) view->SetNextButtonsEnabled(enabled);
  };
  StepServices* services = &Services();
  form.Text = [services](const AddedText& text) { return services->addedText(text); };
  form.SetDefaultNmk(QString::fromStdString(state.DefaultNmk));
  (state.HpavMode > 1 ? form.rbOFF : form.rbSECURED)->setChecked(true);
  // StartingNmk reads Nmk before this line overwrites it.
  state.Nmk = StartingNmk();
  form.edNMK->setText(QString::fromStdString(state.Nmk));
  form.rbSECUREDClick();
}

void THQL_PW3_SELECT_MODE::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  const TfmHQL_PW3_SELECT_MODE& form = Form();
  // Anything but secured or open, including no button checked, becomes 2 (off).
  state.HpavMode = form.rbSECURED->isChecked() ? 0 : form.rbOPEND->isChecked() ? 1 : 2;
  // The text is kept unchecked; the mode-write step tests it against the password rule.
  state.Nmk = form.edNMK->text().toUtf8().toStdString();
}
