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
constexpr int kTop = 40, kLeft = 27, kRow = 47, kWidth = 120;

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength, const std::string& text) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setText(QString::fromStdString(text));
  return edit;
}

}  // namespace

void TS_GET_VPI_VCI::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const TPVC channel = manualchannel::CurrentOrEmpty(state, Devices());
  edVPI = NewEdit(inner, "edVPI", 3, channel.VPI);
  laVPI = PlaceInput(inner, edVPI, "laVPI", kTop, kLeft, kWidth);
  edVCI = NewEdit(inner, "edVCI", 5, channel.VCI);
  laVCI = PlaceInput(inner, edVCI, "laVCI", kTop + kRow, kLeft, kWidth);
  CreateNotePanel(inner, 10, kTop + 2 * kRow + 20, 453, 60, kRed);

  const auto typed = [this](bool accepted) {
    if (accepted)
      HideNote();
    else
      ShowError("VPIVCI_ERROR4");
  };
  manualpages::InstallKeyFilter(edVPI, manualpages::IsDigit, typed);
  manualpages::InstallKeyFilter(edVCI, manualpages::IsDigit, typed);
  QObject::connect(edVPI, &QLineEdit::textEdited, edVPI, [this] { VpiChange(); });
  QObject::connect(edVCI, &QLineEdit::textEdited, edVCI, [this] { VciChange(); });

  if (state.ManualChannelMode >= 1 && state.ManualChannelMode <= 3)
    ShowError("VPIVCI_ERROR" + QString::number(state.ManualChannelMode));
  else
    HideNote();
  state.ManualChannelMode = 0;
  edVPI->setFocus();
}

void TS_GET_VPI_VCI::ShowError(const QString& key) { ShowNote(Services().languageText(key)); }

void TS_GET_VPI_VCI::VpiChange() {
  const std::optional<int> vpi = manualchannel::AtmNumber(edVPI->text().toStdString());
  if (!vpi) return;
  if (*vpi > manualchannel::kVpiMax) {
    edVPI->setText(QString::number(manualchannel::kVpiMax));
    ShowError("VPIVCI_ERROR1");
  } else {
    HideNote();
  }
}

void TS_GET_VPI_VCI::VciChange() {
  const std::optional<int> vci = manualchannel::AtmNumber(edVCI->text().toStdString());
  if (!vci) return;
  if (*vci > manualchannel::kVciMax) {
    edVCI->setText(QString::number(manualchannel::kVciMax));
    ShowError("VPIVCI_ERROR2");
  } else if (*vci < manualchannel::kVciMin) {
    ShowError("VPIVCI_ERROR2");
  } else {
    HideNote();
  }
}

void TS_GET_VPI_VCI::Apply(QObject*, bool&) {
  TPVC* channel = manualchannel::Current(*Services().setup, Devices());
  if (!channel) {
    Services().writeLog("The VPI/VCI page has no channel to store the address in");
    return;
  }
  // The channel check that follows this page sends the user back with its error.
  channel->VPI = edVPI->text().toStdString();
  channel->VCI = edVCI->text().toStdString();
}
