/*
 * Builds the fax page: a note, the fax check box, and a second note filling the rest of the page.
 * The box's state goes into FaxMode on every toggle and again in Apply.
 */
#include "Ordana/steps/gateway/TVOG_SIP_FAX.h"

#include <QCheckBox>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kLeft = 27, kBoxTop = 115, kBoxWidth = 430;
}

void TVOG_SIP_FAX::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const int width = inner->width() - 2 * kLeft;
  CreateNoteLabel(inner, kLeft, 10, width, kBoxTop - 20);
  SetNoteLabelText(Services().addedText(addedtexts::kFaxNote1));
  cbFAX = AddCheckBox(inner, addedtexts::kFaxBox, kBoxTop, kLeft);
  cbFAX->resize(kBoxWidth, cbFAX->height());
  cbFAX->setChecked(state.FaxMode);
  // A click or a key on the box takes effect at once, as leaving the page does.
  QObject::connect(cbFAX, &QCheckBox::toggled, cbFAX, [&state](bool on) { state.FaxMode = on; });
  const int noteTop = kBoxTop + 35;
  // The second note is never shorter than 40: a page 160 high gives max(40, 0) = 40.
  CreateNoteLabel2(inner, kLeft, noteTop, width, std::max(40, inner->height() - noteTop - 10));
  SetNoteLabel2Text(Services().addedText(addedtexts::kFaxNote2));
}

void TVOG_SIP_FAX::Apply(QObject*, bool&) { Services().setup->FaxMode = cbFAX->isChecked(); }
