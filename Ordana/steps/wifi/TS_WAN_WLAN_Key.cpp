#include "Ordana/steps/wifi/TS_WAN_WLAN_Key.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/KeyPressFilter.h"
#include "Ordana/steps/wifi/WifiRules.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kButtonText(102, 102, 102);
constexpr int kLeft = 27, kWidth = 330, kChannelLeft = 380;
constexpr int kNameLength = 32;
constexpr int kItemWep = 2, kItemNone = 3, kItemOther = 4;
// The rows of the name, the key and the security; the file's row and, below it, the note: two
// lines, as the key's rule takes.
constexpr int kKeyPageTop = 28, kKeyPagePitch = 48;
constexpr int kFileBoxTop = 149, kFileRowTop = 190, kKeyNoteTop = 216, kKeyNoteHeight = 38;

}  // namespace

bool TS_WAN_WLAN_Key::FileShown() const {
  return (mode_ == 1 || mode_ == 4) && cbSecurity->currentIndex() != kItemOther;
}

bool TS_WAN_WLAN_Key::ChannelShown() const {
  return (mode_ == 0 || mode_ == 1 || mode_ == 4) && cbSecurity->currentIndex() != kItemOther;
}

void TS_WAN_WLAN_Key::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  mode_ = state.WlanMode;
  const TWLAN network = state.CurrentWlan.value_or(TWLAN{});
  const DeviceContext& devices = Devices();
  keyLines_ =
      wifikeys::JoinKeyLines([&devices](const std::string& section, const std::string& key) {
        return devices.ModelCommand(section, key);
      });

  edSSID = new QLineEdit;
  edSSID->setObjectName("edWAN_WLAN_SSID");
  edSSID->setMaxLength(kNameLength);
  laSSID = PlaceInput(inner, edSSID, "laWAN_WLAN_SSID", kKeyPageTop, kLeft, kWidth);
  edKey = new QLineEdit;
  edKey->setObjectName("edWAN_WLAN_KEY");
  laKey = PlaceInput(inner, edKey, "laWAN_WLAN_KEY", kKeyPageTop + kKeyPagePitch, kLeft, kWidth);

  cbSecurity = new QComboBox;
  cbSecurity->setObjectName("cbWAN_WLAN_ENC");
  const char* securityCaption = mode_ == 4   ? "laWAN_WLAN_ENC_GW"
                                : mode_ <= 3 ? "laWAN_WLAN_ENC"
                                             : "";
  laSecurity = PlaceInput(inner, cbSecurity, securityCaption, kKeyPageTop + 2 * kKeyPagePitch,
                          kLeft, kWidth);
  for (const wifirules::SecurityItem& item : wifirules::SecurityItems(mode_))
    cbSecurity->addItem(Services().languageText(item.textKey));

  cbChannel = new QComboBox;
  cbChannel->setObjectName("cbWLAN_CHANNEL");
  laChannel = PlaceInput(inner, cbChannel, "laWLAN_CHANNEL", kKeyPageTop + 2 * kKeyPagePitch,
                         kChannelLeft, 56);
  for (int channel = 1; channel <= 11; ++channel) cbChannel->addItem(QString::number(channel));
  const bool surveyed = mode_ == 0 || mode_ == 2 || mode_ == 3;
  // A surveyed network may sit on a channel above 11, which the list must be able to show.
  if (surveyed && network.Channel > 11)
    for (const char* channel : {"12", "13"}) cbChannel->addItem(channel);

  // The file's row sits high enough to leave the note below it two lines: the key's rule.
  cbPath = AddCheckBox(inner, "cbWLAN_PATH", kFileBoxTop, kLeft);
  cbPath->resize(400, cbPath->height());
  cbPath->setChecked(wifisummary::SaveBoxStartsTicked(state));
  edPath = new QLineEdit;
  edPath->setObjectName("edWLAN_PATH");
  laPath = PlaceInput(inner, edPath, "laWLAN_PATH", kFileRowTop, kLeft, kWidth);
  edPath->setReadOnly(true);
  QString path = QString::fromStdString(state.DesktopDir);
  try {
    path += "/" + QString::fromStdString(state.WlanSettingsFileName());
  } catch (const std::logic_error&) {
    // No device yet to name the file after: the folder alone.
  }
  edPath->setText(path);
  btPath = new QPushButton(inner);
  btPath->setObjectName("btPATH");
  btPath->setText(Services().languageText("btPATH"));
  QFont font("Arial");
  font.setPixelSize(13);  // 10 points at the wizard's 96 dpi
  font.setBold(true);
  btPath->setFont(font);
  SetTextColour(btPath, kButtonText);
  // At least the 66 pixels of the classic layout, wide enough for the caption of each language.
  btPath->setGeometry(kLeft + kWidth + 12, kFileRowTop - 1,
                      std::max(66, btPath->sizeHint().width()), 24);
  btPath->show();

  CreateNotePanel(inner, 6, kKeyNoteTop, 460, kKeyNoteHeight, kRed);
  HideNote();

  if (mode_ == 1) {
    edSSID->setText(MakeDefaultSsid());
    edKey->setText(MakeDefaultWlanKey());
    cbSecurity->setCurrentIndex(1);
  } else {
    edSSID->setText(QString::fromStdString(network.Ssid));
    edKey->setText(QString::fromStdString(network.Key));
    const int item = wifirules::ItemOfSecurity(network.Security);
    cbSecurity->setCurrentIndex(item < cbSecurity->count() ? item : -1);
  }
  const int channel = state.WlanChannelNo;
  const int entry = channel > 0 && channel <= cbChannel->count() ? channel - 1 : 6;
  cbChannel->setCurrentIndex(entry);

  // The name and kind of a surveyed network are the air's; only an unknown kind is the user's.
  const bool editable = mode_ == 1 || mode_ == 4 || network.Security == wifisummary::kOtherSecurity;
  nameKept_ = !editable;
  for (QWidget* control : std::initializer_list<QWidget*>{edSSID, laSSID, cbSecurity, laSecurity})
    if (control) control->setEnabled(editable);

  wifipages::InstallKeyPressFilter(*this, *edSSID, [] { return "WLAN_KEY_PRESS_ERROR_NAME"; });
  // The key is taken as typed, never cut or stripped: a character it can never hold is said at
  // once, and NEXT holds back a key the rule refuses.
  QObject::connect(edKey, &QLineEdit::textEdited, edKey, [this] { KeyEdited(); });
  QObject::connect(cbSecurity, &QComboBox::currentIndexChanged, cbSecurity,
                   [this] { SecurityChanged(); });
  QObject::connect(cbPath, &QCheckBox::toggled, cbPath, [this] { PathBoxChanged(); });
  QObject::connect(edSSID, &QLineEdit::textChanged, edSSID, [this] { NameChanged(); });
  QObject::connect(btPath, &QPushButton::clicked, btPath, [this] { Browse(); });
  SecurityChanged();
  if (network.KeyPageLeft) SayWhatTheCheckRefused(network);
  (editable ? static_cast<QWidget*>(edSSID) : edKey)->setFocus();
}

void TS_WAN_WLAN_Key::SayWhatTheCheckRefused(const TWLAN& network) {
  const std::string fault = wifirules::CheckUplinkNameAndKey(
      network.Security, network.Ssid, network.Key, keyLines_, network.SsidKept);
  if (fault == "ErrorWLAN_KEY_WPA" || fault == "ErrorWLAN_KEY_WEP")
    ShowNoteColored(
        wifikeys::KeyNote(Services(), wifikeys::KindOfSecurity(network.Security), keyLines_), kRed);
  else if (fault == "ErrorWLAN_NAME")
    ShowNoteColored(Services().languageText("edWAN_WLAN_SSID"), kRed);
}

void TS_WAN_WLAN_Key::SecurityChanged() {
  const int item = cbSecurity->currentIndex();
  const bool key = item >= 0 && item <= kItemWep;
  edKey->setVisible(key);
  laKey->setVisible(key);
  const bool name = item <= kItemNone;
  edSSID->setVisible(name);
  laSSID->setVisible(name);
  cbPath->setVisible(FileShown());
  cbChannel->setVisible(ChannelShown());
  laChannel->setVisible(ChannelShown());
  PathBoxChanged();
  NameChanged();
  if (!IsNoteShown()) KeyEdited();
}

wifikeys::KeyKind TS_WAN_WLAN_Key::KeyKind() const {
  const std::optional<uint8_t> security = wifirules::SecurityOfItem(cbSecurity->currentIndex());
  return security ? wifikeys::KindOfSecurity(*security) : wifikeys::KeyKind::None;
}

bool TS_WAN_WLAN_Key::IsNoteShown() const {
  const QWidget* note = Host().Notes().NotePanel;
  return note && !note->isHidden();
}

void TS_WAN_WLAN_Key::KeyEdited() {
  if (!wifipages::SayRefusedCharacter(*this, *edKey, KeyKind(), keyLines_)) NameChanged();
}

void TS_WAN_WLAN_Key::PathBoxChanged() {
  const bool path = FileShown() && cbPath->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{edPath, laPath, btPath})
    control->setVisible(path);
}

void TS_WAN_WLAN_Key::NameChanged() {
  // A kept surveyed name is the air's: nothing the user could mend.
  if (!nameKept_ && wifirules::NameNeedsWarning(edSSID->text().toStdString()))
    ShowNoteColored(Services().languageText("edWAN_WLAN_SSID"), kRed);
  else
    HideNote();
}

void TS_WAN_WLAN_Key::Browse() {
  TSetup& state = *Services().setup;
  const QString chosen =
      Services().pickers.saveFile(&Host().HostWindow(), QString(), edPath->text());
  if (chosen.isEmpty()) return;
  edPath->setText(chosen);
  state.DesktopDir = QFileInfo(chosen).absolutePath().toStdString();
}

void TS_WAN_WLAN_Key::Apply(QObject* sender, bool& proceed) {
  TSetup& state = *Services().setup;
  // The key goes to the router on NEXT only: there it must fit the model's lines as typed.
  if (IsNext(sender) && !wifipages::KeyTaken(*this, *edKey, KeyKind(), keyLines_)) {
    proceed = false;
    return;
  }
  if (!state.CurrentWlan) state.CurrentWlan.emplace();
  TWLAN& network = *state.CurrentWlan;
  const int item = cbSecurity->currentIndex();
  // No item chosen (a kind the list lacks) keeps the record's kind.
  if (const auto security = wifirules::SecurityOfItem(item)) network.Security = *security;
  network.Ssid = edSSID->text().toStdString();
  network.SsidKept = nameKept_;
  network.KeyPageLeft = true;
  network.Key = edKey->text().toStdString();
  if (mode_ == 0 || mode_ == 1 || mode_ == 4) network.Channel = cbChannel->currentIndex() + 1;
  state.SaveWlanFile = !cbPath->isHidden() && cbPath->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{edSSID, laSSID, edKey, laKey, cbSecurity, laSecurity,
                                       cbChannel, laChannel, cbPath, edPath, laPath, btPath})
    if (control) control->hide();
  HideNote();
}
