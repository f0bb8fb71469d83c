/*
 * Builds the WAN address page of the current channel and stores what is typed in both the set-up
 * and that channel. Build lays the edits out top to bottom through AddEdit, which moves Top down
 * one row each time. The gateway row exists only for ENET ENCAP channels, and the DNS rows move up
 * when it is absent. UpdateEnabled ties the inputs to the two check boxes. Refusal and
 * AddressEditsTaken gate NEXT in Apply, which then writes the fields and hides the page's widgets.
 */
#include "Ordana/steps/router/TStepMIPaddresses.h"

#include <QCheckBox>
#include <QLabel>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace {
const QColor kRed(255, 0, 0);
constexpr int kRow = 30;
}  // namespace

// The edit's object name is the caption key with its first two letters replaced by "ed", so
// "laMASK" gives "edMASK". The caption goes beside the edit at the current Top.
CEditIPAddr* TStepMIPaddresses::AddEdit(QWidget* parent, QLabel*& caption, const QString& key,
                                        const std::string& value, bool netmask) {
  CEditIPAddr* edit = manualpages::NewAddressEdit(parent, "ed" + key.mid(2), netmask);
  manualpages::ShowAddress(*edit, value);
  caption = PlaceInputSideCaption(parent, edit, key, CaptionLeft, Top, InputLeft, 110);
  ReportInNote(*edit);
  Top += kRow;
  return edit;
}

void TStepMIPaddresses::Build(QWidget* inner) {
  const TPVC channel = manualchannel::CurrentOrEmpty(*Services().setup, Devices());
  // A channel is fixed only when WAN_IP_STATIC reads "TRUE" in any letter case; anything else,
  // empty included, counts as an address from the provider.
  const bool fixed = AsciiUpper(channel.WAN_IP_STATIC) == "TRUE";
  // The DNS edits show the channel's servers for a fixed channel or when it has a first server;
  // otherwise they start empty.
  const bool dnsGiven = fixed || !channel.LAN_DHCP_DNS1.empty();
  const bool enet = manualchannel::Is(channel.ENCAPSULATION, "ENET_ENCAP");

  cbDHCP = AddCheckBox(inner, "cbDHCP", 16, CaptionLeft);
  cbDHCP->resize(350, 30);
  cbDHCP->setChecked(!fixed);
  Top = AddressTop;
  // Only a fixed channel shows its stored address; otherwise the address edit starts empty while
  // the mask is shown either way.
  edIP = AddEdit(inner, laIP, "laIP", fixed ? channel.WAN_IP : std::string(), false);
  // The fixed address goes out with its mask whatever the encapsulation.
  edMASK = AddEdit(inner, laMASK, "laMASK", channel.WAN_MASK, true);
  if (enet) edGATE = AddEdit(inner, laGATE, "laGATE", channel.WAN_ENET_ENCAP_GATE, false);
  cbDNS = AddCheckBox(inner, "cbDNS", Top, CaptionLeft);
  cbDNS->resize(350, 30);
  cbDNS->setChecked(channel.LAN_DHCP_DNS1.empty());
  Top += kRow;
  DnsTop = Top;
  edDNS1 =
      AddEdit(inner, laDNS1, "laDNS1", dnsGiven ? channel.LAN_DHCP_DNS1 : std::string(), false);
  edDNS2 =
      AddEdit(inner, laDNS2, "laDNS2", dnsGiven ? channel.LAN_DHCP_DNS2 : std::string(), false);
  CreateNotePanel(inner, 10, 225, 453, 30, kRed);

  UpdateEnabled();
  manualpages::OnClickOrKey(cbDHCP, cbDHCP, [this] {
    // Switching to a fixed address checks the DNS box before the enabled states are worked out.
    if (!cbDHCP->isChecked()) cbDNS->setChecked(true);
    UpdateEnabled();
  });
  manualpages::OnClickOrKey(cbDNS, cbDNS, [this] { UpdateEnabled(); });
  cbDHCP->setFocus();
}

void TStepMIPaddresses::UpdateEnabled() {
  const bool fixed = !cbDHCP->isChecked();
  // edGATE and laGATE stay null without ENET ENCAP, hence the null check.
  for (QWidget* w : std::initializer_list<QWidget*>{edIP, laIP, edMASK, laMASK, edGATE, laGATE})
    if (w) w->setEnabled(fixed);
  cbDNS->setEnabled(!fixed);
  // The DNS edits are open only under a fixed address with the DNS box unchecked.
  const bool dns = fixed && !cbDNS->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{edDNS1, laDNS1, edDNS2, laDNS2})
    w->setEnabled(dns);
}

QString TStepMIPaddresses::Refusal() const {
  // With DHCP chosen there is no fixed address to check. The gateway goes to the WAN rule only
  // when its edit exists, so other channels are checked on address and mask alone. The LAN overlap
  // note is asked for only when the WAN rule finds nothing.
  if (cbDHCP->isChecked()) return {};
  const std::string address = manualpages::AddressText(*edIP);
  const std::string gate = edGATE ? manualpages::AddressText(*edGATE) : std::string();
  if (const AddedText* note = wan::StaticWanPageNote(address, manualpages::AddressText(*edMASK),
                                                     edGATE ? &gate : nullptr))
    return Services().addedText(*note);
  return routersteps::WanInsideLanNote(Services(), address);
}

void TStepMIPaddresses::Apply(QObject* sender, bool& proceed) {
  // Going forward, a fixed address goes to the device as the set-up writes it: one it would refuse
  // stays on the page with a note.
  if (IsNext(sender)) {
    // Numbers that make no address are named first, before the set-up's rule, which needs whole
    // addresses.
    if (!AddressEditsTaken()) {
      proceed = false;
      return;
    }
    if (const QString note = Refusal(); !note.isEmpty()) {
      ShowNote(note);
      proceed = false;
      return;
    }
  }
  TSetup& state = *Services().setup;
  // The set-up's fixed fields take the edits' text even with DHCP chosen; the channel's
  // WAN_IP_STATIC flag is what tells the two apart.
  state.FixedWanIp = manualpages::AddressText(*edIP);
  state.FixedWanMask = manualpages::AddressText(*edMASK);
  if (edGATE) state.FixedWanGate = manualpages::AddressText(*edGATE);
  state.Dns1 = manualpages::AddressText(*edDNS1);
  state.Dns2 = manualpages::AddressText(*edDNS2);
  if (TPVC* channel = manualchannel::Current(state, Devices())) {
    channel->WAN_IP_STATIC = cbDHCP->isChecked() ? "False" : "True";
    channel->WAN_IP = state.FixedWanIp;
    channel->WAN_MASK = state.FixedWanMask;
    if (edGATE) channel->WAN_ENET_ENCAP_GATE = state.FixedWanGate;
    channel->LAN_DHCP_DNS1 = state.Dns1;
    channel->LAN_DHCP_DNS2 = state.Dns2;
  }
  // Every leave that gets this far hides the page's inputs and its note; the null check covers the
  // gateway row, absent without ENET ENCAP.
  for (QWidget* w : std::initializer_list<QWidget*>{edIP, laIP, edMASK, laMASK, edGATE, laGATE,
                                                    edDNS1, laDNS1, edDNS2, laDNS2, cbDHCP, cbDNS})
    if (w) w->hide();
  HideNote();
}
