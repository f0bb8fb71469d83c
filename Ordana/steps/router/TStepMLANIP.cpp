/*
 * Builds the LAN address page and stores the device's LAN address and mask in the set-up. They
 * also go to the provider database's first channel, whichever channel is current. Build shows the
 * set-up's values and falls back to that first channel's, or to an empty channel's when the
 * database has none. Apply refuses NEXT on numbers that make no address.
 */
#include "Ordana/steps/router/TStepMLANIP.h"

#include <QColor>
#include <QLabel>

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"

namespace {
// The provider database's first channel; nullptr when it has none.
TPVC* FirstChannel(const DeviceContext& devices) {
  const TXMLProvider& providers = devices.Providers();
  // front() is read only after the empty check.
  return providers.ChannelList.empty() ? nullptr : providers.ChannelList.front().get();
}
}  // namespace

void TStepMLANIP::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const TPVC* firstChannel = FirstChannel(Devices());
  // A copy, so Build only reads the database.
  const TPVC first = firstChannel ? *firstChannel : TPVC();
  edLAN_IP = manualpages::NewAddressEdit(inner, "edLAN_IP");
  manualpages::ShowAddress(*edLAN_IP, state.LanIp.empty() ? first.LAN_IP : state.LanIp);
  laLAN_IP = PlaceInput(inner, edLAN_IP, "laLAN_IP", 40, 27, 110);
  edLAN_MASK = manualpages::NewAddressEdit(inner, "edLAN_MASK", true);
  manualpages::ShowAddress(*edLAN_MASK, state.LanMask.empty() ? first.LAN_MASK : state.LanMask);
  laLAN_MASK = PlaceInput(inner, edLAN_MASK, "laLAN_MASK", 89, 27, 110);
  CreateNotePanel(inner, 10, 150, 453, 45, QColor(255, 0, 0));
  for (CEditIPAddr* edit : {edLAN_IP, edLAN_MASK}) ReportInNote(*edit);
  edLAN_IP->setFocus();
}

void TStepMLANIP::Apply(QObject* sender, bool& proceed) {
  if (IsNext(sender) && !AddressEditsTaken()) {
    proceed = false;
    return;
  }
  TSetup& state = *Services().setup;
  state.LanIp = manualpages::AddressText(*edLAN_IP);
  state.LanMask = manualpages::AddressText(*edLAN_MASK);
  // With no channel in the database only the set-up keeps the values.
  if (TPVC* first = FirstChannel(Devices())) {
    first->LAN_IP = state.LanIp;
    first->LAN_MASK = state.LanMask;
  }
}
