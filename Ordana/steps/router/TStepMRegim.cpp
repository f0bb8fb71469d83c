/*
 * Builds the channel page of the current channel in two columns, with a third for the PPPoE
 * service name, and checks input as it is typed and again on leave. Key filters refuse characters
 * with a note, and the textEdited handlers check the VPI and VCI ranges. Every note goes through
 * ShowTextAt, which moves the single note panel between two places. Apply gates NEXT on a current
 * channel, a valid VPI and VCI, and a service name without control characters. It then writes the
 * fields, keeping the old VPI, VCI and service name when the typed ones are unusable.
 */
#include "Ordana/steps/router/TStepMRegim.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"

namespace {

const QColor kRed(255, 0, 0);
// kLeft, kRight and kThird place the three columns; rows lie kRow apart, starting at kTop.
constexpr int kLeft = 27, kRight = 180, kThird = 333, kTop = 30, kRow = 47, kWidth = 120;

// Visible ASCII only, 33 to 126, so a space (32) is refused in the service name.
bool Printable(char16_t c) { return c >= 33 && c <= 126; }

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // The length limit caps typing, for example 3 characters for the VPI and 5 for the VCI.
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

QRect TStepMRegim::KeyNotePlace() const { return QRect(10, 210, 453, 45); }

// Follows the VCI edit, 40 below its top, so the note sits under the last row of the right column.
QRect TStepMRegim::BelowVciPlace() const { return QRect(10, edVCI->y() + 40, 453, 83); }

void TStepMRegim::ShowNoteAt(const QRect& place, const QString& key) {
  ShowTextAt(place, Services().languageText(key));
}

void TStepMRegim::ShowTextAt(const QRect& place, const QString& text) {
  // The panel is recreated only when the place changes. notePlace_ starts as a default QRect, so
  // the first note always creates one.
  if (place != notePlace_) {
    HideNote();
    CreateNotePanel(Inner(), place.x(), place.y(), place.width(), place.height(), kRed);
    notePlace_ = place;
  }
  ShowNote(text);
}

void TStepMRegim::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const TPVC channel = manualchannel::CurrentOrEmpty(state, Devices());
  auto text = [&](const QString& key) { return Services().languageText(key); };

  edPVC_NAME = NewEdit(inner, "edPVC_NAME", 15);
  edPVC_NAME->setText(QString::fromStdString(channel.PVC_NAME));
  laPVC_NAME_LANG = PlaceInput(inner, edPVC_NAME, "laPVC_NAME_LANG", kTop, kLeft, kWidth);
  // A bridge channel is offered only RFC 1483.
  const QStringList encapsulations = manualchannel::IsBridge(channel)
                                         ? QStringList{"RFC 1483"}
                                         : QStringList{"PPPoA", "RFC 1483", "ENET ENCAP", "PPPoE"};
  cbENCAPSULATION = manualpages::NewList(inner, "cbENCAPSULATION", encapsulations);
  cbENCAPSULATION->setCurrentIndex(
      manualchannel::EncapsulationEntry(encapsulations, channel.ENCAPSULATION));
  laENCAPSULATION =
      PlaceInput(inner, cbENCAPSULATION, "laENCAPSULATION", kTop + kRow, kLeft, kWidth);
  cbPVC_TYPE = manualpages::NewList(
      inner, "cbPVC_TYPE",
      {text("ptInternet"), text("ptVideoOnDemand"), text("ptBroadcastingTV"), text("ptVoIP")});
  // A PVC_TYPE from 0 to 3 selects its entry; anything higher leaves the list unselected, and
  // Apply then keeps the stored type.
  cbPVC_TYPE->setCurrentIndex(channel.PVC_TYPE < 4 ? channel.PVC_TYPE : -1);
  laPVC_TYPE = PlaceInput(inner, cbPVC_TYPE, "laPVC_TYPE", kTop + 2 * kRow, kLeft, kWidth);
  // Shown beside the encapsulation that needs it, so it never covers another input.
  edSERVICE_NAME = NewEdit(inner, "edSERVICE_NAME", 8);
  edSERVICE_NAME->setText(QString::fromStdString(channel.SERVICE_NAME));
  laNAME_SERVICE = PlaceInput(inner, edSERVICE_NAME, "laNAME_SERVICE", kTop + kRow, kThird, kWidth);

  cbMULTIPLEX = manualpages::NewList(inner, "cbMULTIPLEX", {"VC", "LLC"});
  manualpages::SelectEntry(*cbMULTIPLEX, QString::fromStdString(channel.MULTIPLEX));
  laMULTIPLEXING = PlaceInput(inner, cbMULTIPLEX, "laMULTIPLEXING", kTop, kRight, kWidth);
  edVPI = NewEdit(inner, "edVPI", 3);
  edVPI->setText(QString::fromStdString(channel.VPI));
  laVPI = PlaceInput(inner, edVPI, "laVPI", kTop + kRow, kRight, kWidth);
  edVCI = NewEdit(inner, "edVCI", 5);
  edVCI->setText(QString::fromStdString(channel.VCI));
  laVCI = PlaceInput(inner, edVCI, "laVCI", kTop + 2 * kRow, kRight, kWidth);

  // Run once so the service name's visibility matches the initial encapsulation before any change.
  UpdateServiceName();
  QObject::connect(cbENCAPSULATION, &QComboBox::currentIndexChanged, cbENCAPSULATION,
                   [this] { UpdateServiceName(); });
  // A refused key shows VPIVCI_ERROR4; an accepted one clears any note, including a range note
  // from the edit handlers.
  auto atmKey = [this](bool ok) {
    if (ok)
      HideNote();
    else
      ShowNoteAt(KeyNotePlace(), "VPIVCI_ERROR4");
  };
  manualpages::InstallKeyFilter(edVPI, manualpages::IsDigit, atmKey);
  manualpages::InstallKeyFilter(edVCI, manualpages::IsDigit, atmKey);
  // Refused characters show a note under the VCI; accepted ones leave any note as it is.
  manualpages::InstallKeyFilter(edSERVICE_NAME, Printable, [this](bool ok) {
    if (!ok) ShowNoteAt(BelowVciPlace(), "edSERVICE_NAMEKeyPressError");
  });
  QObject::connect(edVPI, &QLineEdit::textEdited, edVPI, [this] { VpiEdited(); });
  QObject::connect(edVCI, &QLineEdit::textEdited, edVCI, [this] { VciEdited(); });

  // Modes 1 to 3 show the matching VPIVCI_ERROR note once; the mode is reset to 0 so the next
  // build does not show it again.
  if (state.ManualChannelMode >= 1 && state.ManualChannelMode <= 3) {
    ShowNoteAt(BelowVciPlace(), "VPIVCI_ERROR" + QString::number(state.ManualChannelMode));
    state.ManualChannelMode = 0;
  }
  edPVC_NAME->setFocus();
}

void TStepMRegim::UpdateServiceName() {
  const bool shown = cbENCAPSULATION->currentText() == "PPPoE";
  edSERVICE_NAME->setVisible(shown);
  laNAME_SERVICE->setVisible(shown);
}

void TStepMRegim::VpiEdited() {
  const std::optional<int> vpi = manualchannel::AtmNumber(edVPI->text().toStdString());
  // When AtmNumber yields no number the note is left as it is.
  if (!vpi) return;
  // A value out of range stays as typed, with the note: the user corrects it, the page never
  // puts another number in its place.
  if (*vpi > manualchannel::kVpiMax) {
    ShowNoteAt(KeyNotePlace(), "VPIVCI_ERROR1");
  } else {
    HideNote();
  }
}

void TStepMRegim::VciEdited() {
  const std::optional<int> vci = manualchannel::AtmNumber(edVCI->text().toStdString());
  if (!vci) return;
  // The VCI must lie within both bounds; for example a value above kVciMax and one below kVciMin
  // both show VPIVCI_ERROR2.
  if (*vci > manualchannel::kVciMax || *vci < manualchannel::kVciMin) {
    ShowNoteAt(KeyNotePlace(), "VPIVCI_ERROR2");
  } else {
    HideNote();
  }
}

void TStepMRegim::Apply(QObject* sender, bool& proceed) {
  TSetup& state = *Services().setup;
  TPVC* channel = manualchannel::Current(state, Devices());
  // Only going on needs a channel with a usable ATM address; any other button leaves the page.
  const bool next = IsNext(sender);
  // Without a channel NEXT is refused with a log line; any other button leaves with nothing
  // stored.
  if (!channel) {
    if (next) {
      Services().writeLog("The channel page has no channel to store; it cannot go on.");
      proceed = false;
    }
    return;
  }
  const std::optional<int> vpi = manualchannel::AtmNumber(edVPI->text().toStdString());
  const std::optional<int> vci = manualchannel::AtmNumber(edVCI->text().toStdString());
  // A missing number fails its check, so empty text counts as invalid.
  const bool vpiValid = vpi && *vpi <= manualchannel::kVpiMax;
  const bool vciValid = vci && *vci >= manualchannel::kVciMin && *vci <= manualchannel::kVciMax;
  // The VPI is reported before the VCI, so with both wrong only the VPI note shows.
  if (next && !vpiValid) {
    ShowNoteAt(KeyNotePlace(), "VPIVCI_ERROR1");
    proceed = false;
    return;
  }
  if (next && !vciValid) {
    ShowNoteAt(KeyNotePlace(), "VPIVCI_ERROR2");
    proceed = false;
    return;
  }
  // With no encapsulation selected the channel's own is kept.
  const std::string encapsulation =
      cbENCAPSULATION->currentIndex() >= 0
          ? manualchannel::StoredEncapsulation(cbENCAPSULATION->currentText())
          : channel->ENCAPSULATION;
  // The set-up writes a PPPoE channel's service name into its line and refuses a control
  // character there (one pasted, or brought by the provider's file): going on refuses it too.
  const std::string service = edSERVICE_NAME->text().toStdString();
  // Only PPPoE channels check the service name; for any other it counts as valid and is stored as
  // typed.
  const bool serviceValid =
      !SameKeyword(encapsulation, "PPPOE") || !devicetext::HasControlCharacter(service);
  if (next && !serviceValid) {
    ShowTextAt(BelowVciPlace(),
               accountrules::ControlNote(Services(), "laNAME_SERVICE", edSERVICE_NAME->text()));
    proceed = false;
    return;
  }
  const QString name = edPVC_NAME->text();
  // An empty name becomes the channel's position counted from 1, so index 0 gives "1".
  channel->PVC_NAME =
      name.isEmpty() ? std::to_string(state.CurrentChannelIndex + 1) : name.toStdString();
  if (serviceValid) channel->SERVICE_NAME = service;
  channel->ENCAPSULATION = encapsulation;
  channel->MULTIPLEX = manualpages::ChosenOr(*cbMULTIPLEX, channel->MULTIPLEX);
  // Leaving by another button keeps the address (and the service name) the channel had rather
  // than one the command builders could not use.
  if (vpiValid) channel->VPI = edVPI->text().toStdString();
  if (vciValid) channel->VCI = edVCI->text().toStdString();
  if (cbPVC_TYPE->currentIndex() >= 0)
    channel->PVC_TYPE = static_cast<uint8_t>(cbPVC_TYPE->currentIndex());
  // A bridge channel has LAN_DHCP set to "False" after its other fields are stored.
  if (manualchannel::IsBridge(*channel)) channel->LAN_DHCP = "False";
}
