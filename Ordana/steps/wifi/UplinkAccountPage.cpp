#include "Ordana/steps/wifi/UplinkAccountPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/AccountRules.h"

namespace {

const QColor kRed(255, 0, 0);
constexpr int kLeft = 27;
constexpr int kWide = 200;

// The rows of the pages, from the top of the inner panel; each input's caption is 20 px above it.
constexpr int kFirstRow = 52, kPasswordRow = 102, kTwiceRow = 128;

QString Text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

void UplinkAccountPage::UpdateNextButton() {
  if (!Password) return;
  Password->UpdateMatchLabel();
  const QString refusal = Refusal();
  if (noteReady_) {
    if (refusal.isEmpty())
      ShowOwnNote();
    else
      ShowNoteColored(refusal, kRed);
  }
  if (IMainView* view = Services().view)
    view->SetNextButtonsEnabled(refusal.isEmpty() && Password->Acceptable());
}

QString UplinkAccountPage::Refusal() const {
  const StepServices& services = Services();
  QString note =
      accountrules::WordNote(services, "laWAN_WLAN_USER", QString::fromStdString(UserText()));
  if (note.isEmpty())
    note = accountrules::WordNote(services, "laWAN_WLAN_PASS", Password->Edit->text());
  return note;
}

void UplinkAccountPage::AddRefusalNote(QWidget* inner, int top) {
  CreateNotePanel(inner, 10, top, 453, 36, kRed);
  HideNote();
  noteReady_ = true;
  WatchEdit(edUser);
}

void UplinkAccountPage::ShowOwnNote() { HideNote(); }

void UplinkAccountPage::WatchEdit(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { UpdateNextButton(); });
}

void UplinkAccountPage::AddTopNote(QWidget* inner, const char* key) {
  laTopNote = new QLabel(inner);
  laTopNote->setObjectName("laWAN_WLAN_TOP_NOTE");
  laTopNote->setTextFormat(Qt::PlainText);
  laTopNote->setWordWrap(true);
  StyleWizardFont(laTopNote);
  laTopNote->setText(Services().languageText(key));
  // Above the first caption; a text longer than a line takes the lines it needs.
  const int width = inner->width() - 20;
  laTopNote->setGeometry(10, 6, width, std::max(20, laTopNote->heightForWidth(width)));
  laTopNote->show();
}

void UplinkAccountPage::AddUser(QWidget* inner, int top, int left, const std::string& login) {
  edUser = new QLineEdit;
  edUser->setObjectName("edWAN_WLAN_USER");
  laUser = PlaceInput(inner, edUser, "laWAN_WLAN_USER", top, left, kWide);
  edUser->setText(Text(login));
}

void UplinkAccountPage::AddPasswordBlock(QWidget* inner, int top, const std::string& stored) {
  Password = new PasswordPair(
      *this, inner,
      {"edWAN_WLAN_PASS", "laWAN_WLAN_PASS", "edWAN_WLAN_PASS2", "laWAN_WLAN_PASS2",
       "laWAN_WLAN_PASS_NOTE"},
      {.top = top, .left = kLeft, .width = 120, .confirmTop = top, .confirmLeft = 162});
  cbTwice = Password->AddTwiceBox("cbPASSWORD", top + kTwiceRow - kPasswordRow, kLeft, 350);
  if (!stored.empty()) {
    cbTwice->hide();
    Password->Edit->setText(Text(stored));
    Password->Confirmation->setText(Text(stored));
  }
  Password->Changed = [this] { UpdateNextButton(); };
}

QComboBox* UplinkAccountPage::AddAuthList(QWidget* inner, int top,
                                          std::initializer_list<const char*> keys) {
  auto* list = new QComboBox;
  list->setObjectName("cbWAN_WLAN_AUTH");
  for (const char* key : keys) list->addItem(Services().languageText(key));
  PlaceInput(inner, list, "laWAN_WLAN_AUTH", top, kLeft, kWide);
  list->setCurrentIndex(0);
  return list;
}

std::string UplinkAccountPage::UserText() const {
  return accountrules::Trimmed(edUser->text().toStdString());
}
std::string UplinkAccountPage::PasswordText() const { return Password->Edit->text().toStdString(); }

// --- PPPoE

void TS_WAN_WLAN_PPPoE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = false;
  state.WanType = 1;
  const TWLAN_PPPoE& account = state.WanPppoe;
  AddTopNote(inner, "WAN_WLAN_PPPOE_USER_PASS_NOTE");
  AddUser(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);

  edServiceName = new QLineEdit;
  edServiceName->setObjectName("edWAN_WLAN_SERVICE_NAME");
  cbServiceName =
      PlaceInputWithCheckBox(inner, edServiceName, "cbWAN_WLAN_SERVICE_NAME", 175, kLeft, kWide);
  QObject::connect(cbServiceName, &QCheckBox::toggled, edServiceName,
                   [this](bool on) { edServiceName->setEnabled(on); });
  cbSafeMode = AddCheckBox(inner, "cbWAN_WLAN_SAFE_MODE", 203, kLeft);
  cbSafeMode->resize(350, cbSafeMode->height());

  cbServiceName->setChecked(account.UseServiceName);
  edServiceName->setEnabled(account.UseServiceName);
  edServiceName->setText(Text(account.ServiceName));
  cbSafeMode->setChecked(account.SafeMode);
  AddRefusalNote(inner, 228);
  WatchEdit(edServiceName);
  QObject::connect(cbServiceName, &QCheckBox::toggled, cbServiceName,
                   [this] { UpdateNextButton(); });
  edUser->setFocus();
}

QString TS_WAN_WLAN_PPPoE::Refusal() const {
  QString note = UplinkAccountPage::Refusal();
  if (note.isEmpty() && cbServiceName->isChecked())
    note = accountrules::ControlNote(Services(), "cbWAN_WLAN_SERVICE_NAME", edServiceName->text());
  return note;
}

void TS_WAN_WLAN_PPPoE::Apply(QObject*, bool&) {
  TWLAN_PPPoE& account = Services().setup->WanPppoe;
  account.Login = UserText();
  account.Password = PasswordText();
  account.UseServiceName = cbServiceName->isChecked();
  account.ServiceName = edServiceName->text().toStdString();
  account.SafeMode = cbSafeMode->isChecked();
}

// --- PPTP and L2TP

UplinkVpnPage::UplinkVpnPage(StepServices& services, int32_t stepId, uint8_t kind,
                             const char* topNoteKey)
    : UplinkAccountPage(services, stepId), kind_(kind), topNoteKey_(topNoteKey) {}

void UplinkVpnPage::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = false;
  state.WanType = kind_;
  const TWLAN_PPTP& account = state.WanVpn;
  if (topNoteKey_) AddTopNote(inner, topNoteKey_);
  edServer = new QLineEdit;
  edServer->setObjectName("edWAN_WLAN_VPN_SERVER");
  laServer = PlaceInput(inner, edServer, "laWAN_WLAN_VPN_SERVER", kFirstRow, kLeft, kWide);
  AddUser(inner, kFirstRow, 250, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  cbAuth = AddAuthList(inner, 175,
                       {"cbWAN_WLAN_AUTH0", "cbWAN_WLAN_AUTH1", "cbWAN_WLAN_AUTH2",
                        "cbWAN_WLAN_AUTH3", "cbWAN_WLAN_AUTH5"});
  cbMppe = AddCheckBox(inner, "cbWAN_WLAN_MSCHAPv2", 177, 250);
  cbMppe->resize(210, cbMppe->height());
  AuthChanged();

  edServer->setText(Text(account.Server));
  cbMppe->setChecked(account.Mppe);
  // A kind this list lacks (the 802.1X page's EAP-MD5) leaves the first item.
  if (account.AuthType < cbAuth->count()) cbAuth->setCurrentIndex(account.AuthType);
  QObject::connect(cbAuth, &QComboBox::currentIndexChanged, cbAuth, [this] { AuthChanged(); });

  AddRefusalNote(inner, 215);
  ShowOwnNote();
  WatchEdit(edServer);
  edServer->setFocus();
}

void UplinkVpnPage::ShowOwnNote() {
  if (Services().setup->VpnInputError > 0)
    ShowNote(Services().languageText("edWAN_WLAN_VPN_USER_PASS"));
  else
    HideNote();
}

QString UplinkVpnPage::Refusal() const {
  const QString note =
      accountrules::ServerNote(Services(), "laWAN_WLAN_VPN_SERVER", edServer->text());
  return note.isEmpty() ? UplinkAccountPage::Refusal() : note;
}

void UplinkVpnPage::AuthChanged() {
  cbMppe->setChecked(false);
  cbMppe->setVisible(cbAuth->currentIndex() >= 2);
}

void UplinkVpnPage::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  account.Server = accountrules::Trimmed(edServer->text().toStdString());
  account.Login = UserText();
  account.Password = PasswordText();
  account.Mppe = cbMppe->isChecked();
  account.AuthType = static_cast<uint8_t>(std::max(0, cbAuth->currentIndex()));
  HideNote();
}

// --- 802.1X

void TS_WAN_WLAN_8021X::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.WanType = 0;
  state.Wan8021x = true;
  const TWLAN_PPTP& account = state.WanVpn;
  AddUser(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  cbAuth = AddAuthList(
      inner, 175, {"cbWAN_WLAN_AUTH4", "cbWAN_WLAN_AUTH1", "cbWAN_WLAN_AUTH2", "cbWAN_WLAN_AUTH3"});
  AddRefusalNote(inner, 228);
  edUser->setFocus();
}

void TS_WAN_WLAN_8021X::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  account.Login = UserText();
  account.Password = PasswordText();
  const int item = cbAuth->currentIndex();
  account.AuthType = static_cast<uint8_t>(item <= 0 ? 5 : item);
}
