#include "Ordana/steps/wancheck/TStepWAN_IP.h"

#include <QApplication>
#include <QLabel>
#include <exception>
#include <initializer_list>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace {

const QColor kRed(255, 0, 0);
constexpr int kCaptionLeft = 27, kInputLeft = 227, kFirstTop = 30, kRow = 30;

std::string Typed(CEditIPAddr& edit) {
  QString text;
  edit.GetText(text);
  return text.toStdString();
}

}  // namespace

TStepWAN_IP::~TStepWAN_IP() { QObject::disconnect(focusWatch_); }

CEditIPAddr* TStepWAN_IP::AddEdit(QWidget* parent, QLabel*& caption, const QString& key,
                                  const std::string& value, bool netmask) {
  auto* edit = new CEditIPAddr(parent);
  edit->setObjectName("ed" + key.mid(2));
  edit->FullRange = netmask;
  try {
    edit->SetText(QString::fromStdString(value));
  } catch (const std::exception&) {
    // A stored value that is no address leaves the edit empty for the user to fill.
    edit->SetText(QString());
  }
  caption = PlaceInputSideCaption(parent, edit, key, kCaptionLeft, Top, kInputLeft, 110);
  ReportInNote(*edit);
  Top += kRow;
  return edit;
}

void TStepWAN_IP::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  Top = kFirstTop;
  edIP = AddEdit(inner, laIP, "laIP", state.FixedWanIp, false);
  edMASK = AddEdit(inner, laMASK, "laMASK", state.FixedWanMask, true);
  edGATE = AddEdit(inner, laGATE, "laGATE", state.FixedWanGate, false);
  if (!state.WanIpSettings.DnsAuto) {
    edDNS1 = AddEdit(inner, laDNS1, "laDNS1", state.Dns1, false);
    edDNS2 = AddEdit(inner, laDNS2, "laDNS2", state.Dns2, false);
  }
  CreateNotePanel(inner, 10, 225, 453, 30, kRed);
  // Back from a failed address check: what the set-ups' rule finds wrong with what is shown.
  const std::string gate = Typed(*edGATE);
  const AddedText* note =
      state.WanIpValid ? wan::StaticWanPageNote(Typed(*edIP), Typed(*edMASK), &gate) : nullptr;
  if (note)
    ShowNote(Services().addedText(*note));
  else
    HideNote();
  focusWatch_ =
      QObject::connect(qApp, &QApplication::focusChanged, edIP, [this](QWidget* old, QWidget* now) {
        if (old && edIP->isAncestorOf(old) && (!now || !edIP->isAncestorOf(now))) AddressLeft();
      });
  edIP->setFocus();
}

void TStepWAN_IP::AddressLeft() {
  if (!edIP || !edMASK || !Typed(*edMASK).empty()) return;
  std::string mask;
  try {
    DefaultNetmask(Typed(*edIP), mask);
  } catch (const std::exception&) {
    return;  // no address yet
  }
  if (mask.empty()) return;
  try {
    edMASK->SetText(QString::fromStdString(mask));
  } catch (const std::exception&) {
  }
}

void TStepWAN_IP::Apply(QObject* sender, bool& proceed) {
  // Going forward, the address goes to the router as its set-up writes it: one the set-up would
  // refuse (a field left empty, a mask with holes, an address that is no host of its network, a
  // gateway outside it) stays on the page with a note.
  if (sender && sender->objectName().toUpper() == "NEXT") {
    if (!AddressEditsTaken()) {
      proceed = false;
      return;
    }
    const wan::StaticWanFault fault =
        wan::StaticWanFaultOf(Typed(*edIP), Typed(*edMASK), Typed(*edGATE));
    if (fault.part != wan::StaticWanPart::kNone) {
      const AddedText* note = wan::StaticWanNote(fault);
      ShowNote(Services().addedText(note ? *note : addedtexts::kWanAddressIncomplete));
      proceed = false;
      return;
    }
  }
  TSetup& state = *Services().setup;
  state.FixedWanIp = Typed(*edIP);
  state.FixedWanMask = Typed(*edMASK);
  state.FixedWanGate = Typed(*edGATE);
  if (!state.WanIpSettings.DnsAuto && edDNS1 && edDNS2) {
    state.Dns1 = Typed(*edDNS1);
    state.Dns2 = Typed(*edDNS2);
  }
  TWLAN_IP& wan = state.WanIpSettings;
  wan.Static = true;
  wan.Ip = state.FixedWanIp;
  wan.Mask = state.FixedWanMask;
  wan.Gate = state.FixedWanGate;
  wan.Dns1 = state.Dns1;
  wan.Dns2 = state.Dns2;
  wan.Dns3.clear();
  QObject::disconnect(focusWatch_);
  for (QWidget* w : std::initializer_list<QWidget*>{edIP, laIP, edMASK, laMASK, edGATE, laGATE,
                                                    edDNS1, laDNS1, edDNS2, laDNS2})
    if (w) w->hide();
  HideNote();
}
