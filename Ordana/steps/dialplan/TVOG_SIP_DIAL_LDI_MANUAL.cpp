/*
 * Builds the access-code page. Two edits are prefilled from the plan's long-distance and
 * international codes, a red note panel shows the last check's fault, and a second note shows an
 * added text. Apply copies both texts back into the plan unchecked, and the check step then cleans
 * and tests them.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI_MANUAL.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

namespace {

// The edits sit at 30 and 80, the panel at 130 and the second note at 176.
constexpr int kLeft = 27, kTop = 30, kRow = 50, kWidth = 150;
const QColor kRed(255, 0, 0);

}  // namespace

void TVOG_SIP_DIAL_LDI_MANUAL::Build(QWidget* inner) {
  const TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  VOGSIP_laLongDistance = new QLineEdit;
  VOGSIP_laLongDistance->setObjectName("edVOGSIP_LongDistance");
  PlaceInput(inner, VOGSIP_laLongDistance, "VOGSIP_laLongDistance", kTop, kLeft, kWidth);
  VOGSIP_laInternational = new QLineEdit;
  VOGSIP_laInternational->setObjectName("edVOGSIP_International");
  PlaceInput(inner, VOGSIP_laInternational, "VOGSIP_laInternational", kTop + kRow, kLeft, kWidth);
  VOGSIP_laLongDistance->setText(QString::fromStdString(plan.LongDistanceCode));
  VOGSIP_laInternational->setText(QString::fromStdString(plan.InternationalCode));

  CreateNotePanel(inner, 10, kTop + 2 * kRow, 453, 36, kRed);
  // An empty note means no fault, so on the first visit the panel stays hidden.
  if (const QString note = dialpages::AccessCodeNote(plan.AccessCodeCheck); !note.isEmpty())
    ShowNote(note);
  else
    HideNote();
  CreateNoteLabel2(inner, kLeft, kTop + 2 * kRow + 46, inner->width() - 2 * kLeft, 70);
  SetNoteLabel2Text(Services().addedText(addedtexts::kAccessCodesNote));
}

void TVOG_SIP_DIAL_LDI_MANUAL::Apply(QObject*, bool&) {
  TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  // Stored exactly as typed; blanks and dashes are still in.
  plan.LongDistanceCode = VOGSIP_laLongDistance->text().toStdString();
  plan.InternationalCode = VOGSIP_laInternational->text().toStdString();
}
