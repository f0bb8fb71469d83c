#include "Ordana/steps/router/TStepIPaddress.h"

#include <QColor>
#include <QFont>
#include <QLabel>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/router/AddressLoop.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace {

// The channel the state points at among the provider database's; nullptr when it points at none.
TPVC* CurrentChannel(const TSetup& state, const DeviceContext& devices) {
  const int32_t index = state.CurrentChannelIndex;
  const TXMLProvider& providers = devices.Providers();
  if (index < 0 || index >= static_cast<int32_t>(providers.ChannelList.size())) return nullptr;
  return providers.ChannelList[index].get();
}

bool Bridged(const TPVC& channel) { return AsciiUpper(channel.MODE) == "BRIDGE"; }

// The channel's five address fields, WAN side for a routed channel, PC side for a bridged one.
std::array<std::string*, TStepIPaddress::FieldCount> ChannelFields(TPVC& c) {
  if (Bridged(c)) return {&c.PC_IP, &c.PC_MASK, &c.PC_GATE, &c.PC_DNS1, &c.PC_DNS2};
  return {&c.WAN_IP, &c.WAN_MASK, &c.WAN_ENET_ENCAP_GATE, &c.LAN_DHCP_DNS1, &c.LAN_DHCP_DNS2};
}

}  // namespace

std::array<bool, TStepIPaddress::FieldCount> TStepIPaddress::FieldsShown(const TPVC& c) {
  const std::string mode = AsciiUpper(c.MODE);
  if (mode == "BRIDGE" && AsciiUpper(c.PC_IP_STATIC) == "TRUE")
    return {true, true, true, true, true};
  if (mode == "BRIDGE" && AsciiUpper(c.PC_DNS_STATIC) == "TRUE")
    return {false, false, false, true, true};
  if (mode == "ROUTING" && AsciiUpper(c.WAN_IP_STATIC) == "TRUE")
    return {true, true, SameKeyword(c.ENCAPSULATION, "ENET_ENCAP"), true, true};
  if (mode == "ROUTING" && AsciiUpper(c.WAN_IP_STATIC) == "FALSE")
    return {false, false, false, true, true};
  return {false, false, false, false, false};
}

void TStepIPaddress::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const int32_t shown =
      addressloop::ShownChannel(state.CurrentChannelIndex, Devices().Providers().ChannelList);
  if (shown >= 0 && shown != state.CurrentChannelIndex) {
    Services().writeLog("The address page shows channel " + std::to_string(shown + 1) +
                        " again: the address loop goes on from it");
    state.CurrentChannelIndex = shown;
  }
  TPVC* channel = CurrentChannel(state, Devices());
  if (!channel) return;
  bridged_ = Bridged(*channel);
  ServiceName = AddCaption(inner, "laNAME_SERVICE", 30, 27);
  QFont bold = ServiceName->font();
  bold.setBold(true);
  ServiceName->setFont(bold);
  ServiceName->setText(QString::fromStdString(channel->PVC_NAME));
  ServiceName->adjustSize();

  const std::array<bool, FieldCount> fields = FieldsShown(*channel);
  std::array<std::string*, FieldCount> values = ChannelFields(*channel);
  static const char* const kCaptions[FieldCount] = {"laIP", "laMASK", "laGATE", "laDNS1", "laDNS2"};
  static const char* const kNames[FieldCount] = {"edIP", "edMASK", "edGATE", "edDNS1", "edDNS2"};
  NextTop = 60;
  DnsTop = 60;
  CEditIPAddr* first = nullptr;
  for (int f = 0; f < FieldCount; ++f) {
    if (!fields[f]) continue;
    auto* edit = new CEditIPAddr(inner);
    edit->setObjectName(kNames[f]);
    const bool dns = f == Dns1 || f == Dns2;
    int& top = dns ? DnsTop : NextTop;
    Captions[f] = PlaceInput(inner, edit, kCaptions[f], top, dns ? 200 : 27, 110);
    top += 47;
    edit->FullRange = f == Mask;
    try {
      edit->SetText(QString::fromStdString(*values[f]));
    } catch (const std::exception&) {
      // A provider value that is no address leaves the field empty for the user to fill.
    }
    Edits[f] = edit;
    if (!first) first = edit;
  }
  // Below both columns: three rows of the left one.
  CreateNotePanel(inner, 10, 225, 453, 30, QColor(255, 0, 0));
  HideNote();
  if (first) first->setFocus();
}

QString TStepIPaddress::Refusal() const {
  if (!Edits[Address] || !Edits[Mask]) return {};
  const auto typed = [this](Field f) {
    QString text;
    Edits[f]->GetText(text);
    return text.toStdString();
  };
  const std::string address = typed(Address);
  const std::string gate = Edits[Gateway] ? typed(Gateway) : std::string();
  const AddedText* note =
      wan::StaticWanPageNote(address, typed(Mask), Edits[Gateway] ? &gate : nullptr);
  // A bridged channel's address is the computer's own.
  if (bridged_ && note == &addedtexts::kWanAddressNotHost) note = &addedtexts::kPcAddressNotHost;
  if (note) return Services().addedText(*note);
  // The set-up's LAN rule is the WAN side's: a bridged channel's address is the computer's own.
  return bridged_ ? QString() : routersteps::WanInsideLanNote(Services(), address);
}

void TStepIPaddress::Apply(QObject* sender, bool& proceed) {
  // Going forward, the addresses go to the device as its set-up writes them: one it would refuse
  // stays on the page with a note.
  if (IsNext(sender)) {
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
  std::array<std::string*, FieldCount> stateFields = {
      &state.FixedWanIp, &state.FixedWanMask, &state.FixedWanGate, &state.Dns1, &state.Dns2};
  TPVC* channel = CurrentChannel(state, Devices());
  for (int f = 0; f < FieldCount; ++f) {
    if (!Edits[f]) continue;
    QString text;
    Edits[f]->GetText(text);
    *stateFields[f] = text.toStdString();
  }
  if (!channel) return;
  // Only what this page showed goes into the channel: a value typed for an earlier channel must
  // not land in a field this channel never offered.
  std::array<std::string*, FieldCount> channelFields = ChannelFields(*channel);
  for (int f = 0; f < FieldCount; ++f)
    if (Edits[f]) *channelFields[f] = *stateFields[f];
}
