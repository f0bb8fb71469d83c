/*
 * Builds the VPI/VCI page from a copy of the current channel, or from an empty one, and checks
 * each edit as the user types. Apply writes both texts into the stored current channel. Three
 * checks share one red note: the key filter for non-digits, the range check of each edit, and the
 * ManualChannelMode error left by an earlier check, which is shown once and then cleared.
 */
#include "Ordana/steps/adsl/TS_GET_VPI_VCI.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"

namespace {

const QColor kRed(255, 0, 0);
// Pixel layout: the VCI row sits kRow below the VPI row, and the note panel starts at 40 + 2*47 +
// 20 = 154.
constexpr int kTop = 40, kLeft = 27, kRow = 47, kWidth = 120;

// No length limit: a number too long for its range is refused with its note, never cut.
QLineEdit* NewEdit(QWidget* parent, const QString& name, const std::string& text) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setText(QString::fromStdString(text));
  return edit;
}

}  // namespace

void TS_GET_VPI_VCI::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  // A copy, so nothing on this page changes the stored channel before Apply.
  const TPVC channel = manualchannel::CurrentOrEmpty(state, Devices());
  edVPI = NewEdit(inner, "edVPI", channel.VPI);
  laVPI = PlaceInput(inner, edVPI, "laVPI", kTop, kLeft, kWidth);
  edVCI = NewEdit(inner, "edVCI", channel.VCI);
  laVCI = PlaceInput(inner, edVCI, "laVCI", kTop + kRow, kLeft, kWidth);
  CreateNotePanel(inner, 10, kTop + 2 * kRow + 20, 453, 60, kRed);

  // Called by the key filter on each key: a refused key shows VPIVCI_ERROR4, an accepted one hides
  // the note.
  const auto typed = [this](bool accepted) {
    if (accepted)
      HideNote();
    else
      ShowError("VPIVCI_ERROR4");
  };
  manualpages::InstallKeyFilter(edVPI, manualpages::IsDigit, typed);
  manualpages::InstallKeyFilter(edVCI, manualpages::IsDigit, typed);
  // textEdited fires only on user edits, not on the setText in NewEdit, so the values loaded from
  // the channel are not range-checked here.
  QObject::connect(edVPI, &QLineEdit::textEdited, edVPI, [this] { VpiChange(); });
  QObject::connect(edVCI, &QLineEdit::textEdited, edVCI, [this] { VciChange(); });

  // Modes 1 to 3 name the error key: mode 2 shows VPIVCI_ERROR2. Any other value only hides the
  // note.
  if (state.ManualChannelMode >= 1 && state.ManualChannelMode <= 3)
    ShowError("VPIVCI_ERROR" + QString::number(state.ManualChannelMode));
  else
    HideNote();
  // Cleared so the error shows only on the first build after the check sent the user back.
  state.ManualChannelMode = 0;
  edVPI->setFocus();
}

void TS_GET_VPI_VCI::ShowError(const QString& key) { ShowNote(Services().languageText(key)); }

void TS_GET_VPI_VCI::VpiChange() {
  const std::string vpi = edVPI->text().toStdString();
  // Text that AtmNumber refuses leaves the note as it is.
  if (!manualchannel::AtmNumber(vpi)) return;
  if (manualchannel::VpiFits(vpi))
    HideNote();
  else
    ShowError("VPIVCI_ERROR1");
}

void TS_GET_VPI_VCI::VciChange() {
  const std::string vci = edVCI->text().toStdString();
  if (!manualchannel::AtmNumber(vci)) return;
  if (manualchannel::VciFits(vci))
    HideNote();
  else
    ShowError("VPIVCI_ERROR2");
}

void TS_GET_VPI_VCI::Apply(QObject* sender, bool& proceed) {
  // Going on, a number the channel check would refuse stays on the page with its note.
  if (sender && sender->objectName().toUpper() == "NEXT") {
    // VPI is checked first, so with both numbers out of range only VPIVCI_ERROR1 shows.
    const char* error = !manualchannel::VpiFits(edVPI->text().toStdString())   ? "VPIVCI_ERROR1"
                        : !manualchannel::VciFits(edVCI->text().toStdString()) ? "VPIVCI_ERROR2"
                                                                               : nullptr;
    if (error) {
      ShowError(error);
      proceed = false;
      return;
    }
  }
  // Reached for NEXT with both numbers in range, and for any other button whatever the text.
  TPVC* channel = manualchannel::Current(*Services().setup, Devices());
  if (!channel) {
    Services().writeLog("The VPI/VCI page has no channel to store the address in");
    return;
  }
  // The channel check that follows this page sends the user back with its error.
  channel->VPI = edVPI->text().toStdString();
  channel->VCI = edVCI->text().toStdString();
}
