/*
 * Address page for the Wi-Fi uplink's WAN side. Build creates the two radio buttons and two grey
 * panels of inputs filled from WanIpSettings: address, mask and gateway in the first, three DNS
 * servers in the second. It also adds a red note for the earlier check's refusal and two hooks: a
 * radio toggle re-shows the inputs and hides the note, and an application-wide focus watch calls
 * AddressLeft when focus leaves the address input. Apply holds NEXT back on an input that makes no
 * address, writes the values back, drops the focus watch and hides the controls. The destructor
 * drops the watch too.
 */
#include "Ordana/steps/wifi/TS_WAN_WLAN_IP.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <exception>
#include <initializer_list>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kPanel(243, 243, 243);
constexpr int kPanelLeft = 10, kPanelWidth = 453, kPanelTop = 60, kPanelHeight = 84;
constexpr int kCaptionLeft = 17, kInputLeft = 217, kRowTop = 4, kRow = 27;

std::string Read(CEditIPAddr* edit) {
  QString text;
  edit->GetText(text);
  return text.toStdString();
}

}  // namespace

TS_WAN_WLAN_IP::~TS_WAN_WLAN_IP() { QObject::disconnect(focusWatch_); }

CEditIPAddr* TS_WAN_WLAN_IP::AddInput(QWidget* panel, QLabel*& caption, const char* key, int row,
                                      const std::string& value, bool netmask) {
  auto* edit = new CEditIPAddr(panel);
  // The object name swaps the key's two-letter prefix for "ed": "laWAN_WLAN_IP" becomes
  // "edWAN_WLAN_IP".
  edit->setObjectName(QString("ed") + (key + 2));
  edit->FullRange = netmask;
  try {
    edit->SetText(QString::fromStdString(value));
  } catch (const std::exception&) {
    // A stored value that is no address leaves the input empty for the user to fill.
    edit->SetText(QString());
  }
  caption =
      PlaceInputSideCaption(panel, edit, key, kCaptionLeft, kRowTop + row * kRow, kInputLeft, 110);
  ReportInNote(*edit);
  return edit;
}

void TS_WAN_WLAN_IP::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const TWLAN_IP& wan = state.WanIpSettings;

  laNote = new QLabel(inner);
  laNote->setObjectName("laWAN_WLAN_IP_NOTE");
  laNote->setTextFormat(Qt::PlainText);
  StyleWizardFont(laNote);
  laNote->setGeometry(kPanelLeft, 6, kPanelWidth, 16);
  laNote->setText(Services().languageText("WAN_WLAN_IP_NOTE"));
  laNote->show();
  rbAuto = AddRadioButton(inner, "rbWAN_WLAN_IP1", 22, 27);
  rbStatic = AddRadioButton(inner, "rbWAN_WLAN_IP2", 41, 27);
  for (QRadioButton* radio : {rbAuto, rbStatic}) radio->resize(420, 18);
  rbAuto->setChecked(!wan.Static);
  rbStatic->setChecked(wan.Static);

  pnAddress = new QWidget(inner);
  pnAddress->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
  pnDns = new QWidget(inner);
  // The DNS panel sits 2 pixels under the address panel: top 60 + 84 + 2 = 146.
  pnDns->setGeometry(kPanelLeft, kPanelTop + kPanelHeight + 2, kPanelWidth, kPanelHeight);
  for (QWidget* panel : {pnAddress, pnDns}) {
    SetBackground(panel, kPanel);
    panel->show();
  }
  edIP = AddInput(pnAddress, laIP, "laWAN_WLAN_IP", 0, wan.Ip, false);
  edMASK = AddInput(pnAddress, laMASK, "laWAN_WLAN_MASK", 1, wan.Mask, true);
  edGATE = AddInput(pnAddress, laGATE, "laWAN_WLAN_GATE", 2, wan.Gate, false);
  edDNS1 = AddInput(pnDns, laDNS1, "laWAN_WLAN_DNS1", 0, wan.Dns1, false);
  edDNS2 = AddInput(pnDns, laDNS2, "laWAN_WLAN_DNS2", 1, wan.Dns2, false);
  edDNS3 = AddInput(pnDns, laDNS3, "laWAN_WLAN_DNS3", 2, wan.Dns3, false);

  // The red note goes under both panels: 60 + 2 × 84 + 4 = 232.
  CreateNotePanel(inner, kPanelLeft, kPanelTop + 2 * kPanelHeight + 4, kPanelWidth, 26, kRed);
  ShowCheckNote();
  ShowInputs();
  for (QRadioButton* radio : {rbAuto, rbStatic})
    QObject::connect(radio, &QRadioButton::toggled, radio, [this](bool on) {
      // toggled also fires for the button turning off; only the one turning on acts, so each
      // switch re-shows the inputs once.
      if (!on) return;
      ShowInputs();
      HideNote();
    });
  focusWatch_ =
      QObject::connect(qApp, &QApplication::focusChanged, edIP, [this](QWidget* old, QWidget* now) {
        // isAncestorOf also matches edIP itself, so AddressLeft runs only when focus moves from
        // edIP or a widget inside it to one outside it, or to none.
        if (old && edIP->isAncestorOf(old) && (!now || !edIP->isAncestorOf(now))) AddressLeft();
      });
}

void TS_WAN_WLAN_IP::ShowCheckNote() {
  const TSetup& state = *Services().setup;
  // The refusal is asked for only when WanIpValid is set; otherwise, or when Refusal returns none,
  // the note hides.
  const AddedText* note =
      state.WanIpValid ? TSA_WAN_WLAN_CHECK_IP::Refusal(state.WanIpSettings) : nullptr;
  if (note)
    ShowNote(Services().addedText(*note));
  else
    HideNote();
}

void TS_WAN_WLAN_IP::ShowInputs() {
  const bool fixed = rbStatic->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{edIP, laIP, edMASK, laMASK, edGATE, laGATE, edDNS1, laDNS1,
                                       edDNS2, laDNS2, edDNS3, laDNS3})
    control->setVisible(fixed);
}

void TS_WAN_WLAN_IP::AddressLeft() {
  // Only an empty mask is filled: a mask the user typed is never overwritten.
  if (!edIP || !edMASK || !Read(edMASK).empty()) return;
  std::string mask;
  try {
    DefaultNetmask(Read(edIP), mask);
    // An empty result from DefaultNetmask leaves the mask input as it was.
    if (!mask.empty()) edMASK->SetText(QString::fromStdString(mask));
  } catch (const std::exception&) {
    // No address typed yet: nothing to derive the mask from.
  }
}

void TS_WAN_WLAN_IP::Apply(QObject* sender, bool& proceed) {
  // A number that makes no address (one left empty, one out of its range) is named here; the
  // check after the page judges the address as a whole.
  if (IsNext(sender) && !AddressEditsTaken()) {
    proceed = false;
    return;
  }
  TWLAN_IP& wan = Services().setup->WanIpSettings;
  wan.Static = rbStatic->isChecked();
  // DnsAuto follows the automatic button, always the opposite of Static.
  wan.DnsAuto = rbAuto->isChecked();
  wan.Ip = Read(edIP);
  wan.Mask = Read(edMASK);
  wan.Gate = Read(edGATE);
  // The DNS boxes show only with the static button: servers typed before the user switched back
  // to automatic, or left from an earlier walk, would otherwise still reach the router.
  wan.Dns1 = wan.Static ? Read(edDNS1) : std::string();
  wan.Dns2 = wan.Static ? Read(edDNS2) : std::string();
  wan.Dns3 = wan.Static ? Read(edDNS3) : std::string();
  // The watch is dropped before the inputs hide, so focus moving off a hidden input cannot run
  // AddressLeft on a page already applied.
  QObject::disconnect(focusWatch_);
  for (QWidget* control :
       std::initializer_list<QWidget*>{laNote, rbAuto, rbStatic, pnAddress, pnDns})
    control->hide();
  HideNote();
}
