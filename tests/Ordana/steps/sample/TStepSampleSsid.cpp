/*
 * Build fills the page's controls from the shared setup state and Apply writes their edits back to
 * it, so Build must have run before Apply.
 */
#include "tests/Ordana/steps/sample/TStepSampleSsid.h"

#include <QCheckBox>
#include <QLineEdit>

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kTop = 40, kLeft = 27, kWidth = 200;
// The longest network name the air carries.
constexpr int kSsidMax = 32;

}  // namespace

void TStepSampleSsid::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  edSsid = new QLineEdit(QString::fromStdString(state.WlanSsid));
  edSsid->setMaxLength(kSsidMax);
  PlaceInput(inner, edSsid, "laSSID", kTop, kLeft, kWidth);
  cbSaveFile = AddCheckBox(inner, "cbSAVE_FILE", kTop + 40, kLeft);
  cbSaveFile->setChecked(state.SaveWlanFile);
  edSsid->setFocus();
}

void TStepSampleSsid::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  // Surrounding blanks are dropped: "  guest  " is stored as "guest".
  state.WlanSsid = edSsid->text().trimmed().toStdString();
  state.SaveWlanFile = cbSaveFile->isChecked();
}
