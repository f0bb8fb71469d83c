#include "Ordana/steps/wifi/TStepWLANsetup.h"

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/KeyPressFilter.h"
#include "Ordana/device/store/TXMLDevice.h"

namespace {

const QColor kRed(255, 0, 0);
constexpr int kChannels = 11;
constexpr int kModeOff = 4;
// The mode the page offers where nothing read or kept says otherwise: the device's Wi-Fi on,
// with WPA2.
constexpr int kModeStartOn = 0;

}  // namespace

std::array<int, 5> TStepWLANsetup::Positions(bool wepAvailable) {
  return wepAvailable ? std::array<int, 5>{0, 1, 2, 3, 4} : std::array<int, 5>{0, 1, -1, 2, 3};
}

int TStepWLANsetup::InitialPosition(const std::string& model, bool wepAvailable, int mode) {
  if (IsSalvantoFamily(model)) return mode == 3 ? 0 : mode;
  if (ModelDialectOf(model).wlanStartsFirst) return 0;
  if (wepAvailable) return mode == 3 ? 1 : mode;
  static const std::array<int, 5> kWithoutWep{0, 1, 0, 2, 3};
  return mode >= 0 && mode < 5 ? kWithoutWep[static_cast<std::size_t>(mode)] : -1;
}

int TStepWLANsetup::StartPosition(const TSetup& state) const {
  const int mode = state.WlanSecurity;
  const auto position = [this](int of) { return Position[static_cast<std::size_t>(of)]; };
  if (state.WlanPageHeld && mode >= 0 && mode < 5 && position(mode) >= 0) return position(mode);
  // "Off" only where the device is off: from anything else NEXT would switch its radio off,
  // and any other start where it is off would switch it on, though the user chose neither.
  if (state.WlanReadOff) return position(kModeOff);
  return InitialPosition(model_, WepAvailable, mode == kModeOff ? kModeStartOn : mode);
}

namespace {

// Runs a function each time the watched widget is shown or hidden; lives as long as it.
class ShownOrHidden : public QObject {
 public:
  ShownOrHidden(QWidget& watched, std::function<void()> changed)
      : QObject(&watched), changed_(std::move(changed)) {
    watched.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) changed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

bool TStepWLANsetup::HasModeN() const { return ModelDialectOf(model_).wlanModeN; }

bool TStepWLANsetup::Salvanto() const { return IsSalvantoFamily(model_); }

void TStepWLANsetup::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const TDev* device = state.CurrentDevice;
  model_ = device ? device->Model : std::string();
  const bool scan = device && device->Device.WLAN_SCAN;
  WepAvailable = !Devices().ModelCommand("WLAN", "WEP").value_or("").empty();
  Position = Positions(WepAvailable);
  const DeviceContext& devices = Devices();
  keyLines_ = wifikeys::OwnKeyLines([&devices](const std::string& section, const std::string& key) {
    return devices.ModelCommand(section, key);
  });

  Top = 27;
  cbSecurity = new QComboBox;
  cbSecurity->setObjectName("cbWLAN_SEC");
  laSecurity = PlaceInput(inner, cbSecurity, "laWLAN_SEC", Top, 27, 360);
  for (int mode : {0, 1, 2, 3, 4}) {
    static const char* const kCaptions[] = {"cbWLAN_SEC5", "cbWLAN_SEC1", "cbWLAN_SEC2",
                                            "cbWLAN_SEC3", "cbWLAN_SEC4"};
    if (Position[static_cast<std::size_t>(mode)] >= 0)
      cbSecurity->addItem(Services().languageText(kCaptions[mode]));
  }
  Top += 48;
  edName = new QLineEdit;
  edName->setObjectName("edNAME_WLAN");
  edName->setMaxLength(32);
  laName = PlaceInput(inner, edName, "laNAME_WLAN", Top, 27, 420);
  Top += 48;
  edKey = new QLineEdit;
  edKey->setObjectName("edWLAN_KEY");
  laKey = PlaceInput(inner, edKey, "laWLAN_KEY", Top, 27, 420);
  Top += 28;
  if (HasModeN()) {
    cbModeN = AddCheckBox(inner, "cbWLAN_N", Top, 27);
    cbModeN->resize(385, cbModeN->height());
    cbModeN->setChecked(state.WlanModeN);
    Top += 25;
  }
  cbPath = AddCheckBox(inner, "cbWLAN_PATH", Top, 27);
  cbPath->resize(385, cbPath->height());
  cbPath->setChecked(wifisummary::SaveBoxStartsTicked(state));
  laPathNote = new QLabel(inner);
  laPathNote->setTextFormat(Qt::PlainText);
  laPathNote->setWordWrap(true);
  laPathNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StyleWizardFont(laPathNote);
  laPathNote->setText(
      QStringLiteral("Файл может использоваться в качестве памятки, чтобы подключиться к этой "
                     "беспроводной сети в дальнейшем."));
  laPathNote->setGeometry(27, Top + 20, inner->width() - 45, 0);
  laPathNote->resize(laPathNote->width(), laPathNote->heightForWidth(laPathNote->width()));
  laPathNote->show();
  // The notes about the key stand below the file's note, in the rest of the page.
  const int notesTop = laPathNote->geometry().bottom() + 3;
  cbChannel = new QComboBox;
  cbChannel->setObjectName("cbWLAN_CHANNEL");
  laChannel = PlaceInput(inner, cbChannel, "laWLAN_CHANNEL", 27, 390, 56);
  for (int i = 1; i <= kChannels; ++i) cbChannel->addItem(QString::number(i));

  // WEP is offered because some old adapters know nothing else; the user is told what it is worth.
  laWepWarning = new QLabel(inner);
  laWepWarning->setObjectName("laWLAN_WEP_WARNING");
  laWepWarning->setTextFormat(Qt::PlainText);
  laWepWarning->setWordWrap(true);
  StyleWizardFont(laWepWarning);
  SetTextColour(laWepWarning, kRed);
  laWepWarning->setGeometry(27, notesTop, 420, 20);
  laWepWarning->setText(Services().addedText(addedtexts::kWlanWepWarning));
  laWepWarning->hide();

  // A note on the typed key takes the place of the file's note and of the warning about WEP while
  // it shows: the key's rule takes two lines.
  const int keyNoteTop = laPathNote->y();
  CreateNotePanel(inner, 6, keyNoteTop, 460, std::min(55, inner->height() - keyNoteTop - 1), kRed);
  if (QWidget* note = Host().Notes().NotePanel)
    new ShownOrHidden(*note, [this, note] {
      laPathNote->setVisible(note->isHidden());
      laWepWarning->setVisible(wepWarned_ && note->isHidden());
    });

  // Back on the page (after an error page, say), it shows what it held: an empty name stays
  // empty rather than becoming a generated one that would rename the network.
  const bool held = state.WlanPageHeld;
  edName->setText(QString::fromStdString(state.WlanSsid));
  if (edName->text().isEmpty() && !held) edName->setText(MakeDefaultSsid());
  edKey->setText(QString::fromStdString(state.WlanKey));
  if (edKey->text().isEmpty() && !held) edKey->setText(MakeDefaultWlanKey());
  wifipages::InstallKeyPressFilter(*this, *edName, [] { return "WLAN_KEY_PRESS_ERROR_NAME"; });
  // The key is taken as typed, never cut or stripped: a character it can never hold is said at
  // once, and NEXT holds back a key the rule refuses.
  QObject::connect(edKey, &QLineEdit::textEdited, edKey, [this] { KeyEdited(); });

  cbSecurity->setCurrentIndex(StartPosition(state));
  const int channel = scan || held ? state.WlanChannelNo - 1 : 6;
  cbChannel->setCurrentIndex(channel >= 0 && channel < kChannels ? channel : -1);
  if (cbChannel->currentIndex() < 0) cbChannel->setCurrentIndex(5);

  QObject::connect(cbSecurity, &QComboBox::currentIndexChanged, cbSecurity,
                   [this] { SecurityChanged(); });
  SecurityChanged();
  cbSecurity->setFocus();
}

void TStepWLANsetup::SecurityChanged() {
  const TSetup& state = *Services().setup;
  const int p = cbSecurity->currentIndex();
  HideNote();
  if (KeyKind() != wifikeys::KeyKind::None) KeyEdited();
  wepWarned_ = p >= 0 && p == Position[2];
  const QWidget* note = Host().Notes().NotePanel;
  laWepWarning->setVisible(wepWarned_ && (!note || note->isHidden()));
  edKey->setVisible(p < Position[3]);
  laKey->setVisible(p < Position[3]);
  edName->setVisible(p != Position[4]);
  laName->setVisible(p != Position[4]);
  cbPath->setVisible(p <= Position[3]);
  laPathNote->setVisible(p <= Position[3]);
  const bool scan = state.CurrentDevice && state.CurrentDevice->Device.WLAN_SCAN;
  const bool channel = (scan || state.WlanNoScan) && p != Position[4] && !Salvanto();
  cbChannel->setVisible(channel);
  laChannel->setVisible(channel);
  if (cbModeN) cbModeN->setVisible(p != Position[4]);
}

wifikeys::KeyKind TStepWLANsetup::KeyKind() const {
  const int p = cbSecurity->currentIndex();
  for (int mode = 0; mode < 5; ++mode)
    if (p >= 0 && Position[static_cast<std::size_t>(mode)] == p)
      return wifikeys::KindOfOwnMode(mode);
  return wifikeys::KeyKind::None;
}

void TStepWLANsetup::KeyEdited() {
  if (!wifipages::SayRefusedCharacter(*this, *edKey, KeyKind(), keyLines_)) HideNote();
}

void TStepWLANsetup::Apply(QObject* sender, bool& proceed) {
  TSetup& state = *Services().setup;
  const int p = cbSecurity->currentIndex();
  // The key goes to the device on NEXT only: there it must fit the model's lines as typed.
  if (IsNext(sender) && !wifipages::KeyTaken(*this, *edKey, KeyKind(), keyLines_)) {
    proceed = false;
    return;
  }
  // NEXT asks for the settings shown: a switch-off asked for earlier no longer stands.
  if (IsNext(sender)) state.WlanOff = false;
  for (int mode = 0; mode < 5; ++mode)
    if (p >= 0 && Position[static_cast<std::size_t>(mode)] == p)
      state.WlanSecurity = static_cast<uint8_t>(mode);
  state.WlanSsid = edName->text().toStdString();
  state.WlanKey = edKey->text().toStdString();
  state.SaveWlanFile = cbPath->isChecked();
  if (!cbChannel->isHidden()) {
    state.WlanChannelNo = cbChannel->currentIndex() + 1;
    state.WlanChannel = std::to_string(state.WlanChannelNo);
  } else {
    state.WlanChannel = std::to_string(state.WlanChannelNo);
  }
  if (HasModeN() && cbModeN) state.WlanModeN = cbModeN->isChecked();
  state.WlanPageHeld = true;

  wepWarned_ = false;
  for (QWidget* control : std::initializer_list<QWidget*>{
           cbSecurity, laSecurity, edName, laName, laKey, edKey, laChannel, cbChannel, cbPath,
           cbModeN, laPathNote, laWepWarning})
    if (control) control->hide();
  HideNote();
}
