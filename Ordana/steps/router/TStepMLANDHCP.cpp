/*
 * Builds the DHCP pool page and stores the pool's first address and size in both the set-up and
 * the current channel. Build prefers values already in the set-up over the channel's. Apply
 * refuses NEXT on a first address whose numbers make no address, or on a size with a control
 * character, and names the field in the note.
 */
#include "Ordana/steps/router/TStepMLANDHCP.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"

void TStepMLANDHCP::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const TPVC channel = manualchannel::CurrentOrEmpty(state, Devices());
  // Without a current device the address is empty and goes through the same test below.
  const std::string device = state.CurrentDevice ? state.CurrentDevice->IP : std::string();
  std::string start;
  if (SameNet24(device, "192.168.1.1"))
    start =
        state.DhcpPoolStart.empty() ? channel.LAN_DHCP_IP_POOL_START_ADDRESS : state.DhcpPoolStart;
  else
    NextIP(device, start);
  edCLIENT_IP_POOL_START_ADDRESS =
      manualpages::NewAddressEdit(inner, "edCLIENT_IP_POOL_START_ADDRESS");
  manualpages::ShowAddress(*edCLIENT_IP_POOL_START_ADDRESS, start);
  laCLIENT_IP_POOL_START_ADDRESS = PlaceInput(inner, edCLIENT_IP_POOL_START_ADDRESS,
                                              "laCLIENT_IP_POOL_START_ADDRESS", 40, 27, 110);
  edSIZE_CLIENT_IP_POOL = new QLineEdit(inner);
  edSIZE_CLIENT_IP_POOL->setObjectName("edSIZE_CLIENT_IP_POOL");
  edSIZE_CLIENT_IP_POOL->setText(QString::fromStdString(
      state.DhcpPoolSize.empty() ? channel.LAN_DHCP_IP_POOL_CLIENT_SIZE : state.DhcpPoolSize));
  laSIZE_CLIENT_IP_POOL =
      PlaceInput(inner, edSIZE_CLIENT_IP_POOL, "laSIZE_CLIENT_IP_POOL", 89, 27, 110);
  CreateNotePanel(inner, 10, 150, 453, 45, QColor(255, 0, 0));
  // Only the address edit reports into the note; the size is checked in Apply.
  ReportInNote(*edCLIENT_IP_POOL_START_ADDRESS);
  edCLIENT_IP_POOL_START_ADDRESS->setFocus();
}

void TStepMLANDHCP::Apply(QObject* sender, bool& proceed) {
  if (IsNext(sender) && !AddressEditsTaken()) {
    proceed = false;
    return;
  }
  TSetup& state = *Services().setup;
  // The device set-up writes the size into its DHCP pool line and refuses a control character
  // there (one pasted, or brought by the provider's file): going on refuses it too, and another
  // button leaves the size as it was.
  const std::string size = edSIZE_CLIENT_IP_POOL->text().toStdString();
  const bool sizeValid = !devicetext::HasControlCharacter(size);
  if (!sizeValid && IsNext(sender)) {
    ShowNote(accountrules::ControlNote(Services(), "laSIZE_CLIENT_IP_POOL",
                                       edSIZE_CLIENT_IP_POOL->text()));
    proceed = false;
    return;
  }
  // Reached with a valid size or by another button, so any earlier control-character note is
  // cleared.
  HideNote();
  // The start is stored on every leave that passes the address check, even when the size is kept
  // as it was.
  state.DhcpPoolStart = manualpages::AddressText(*edCLIENT_IP_POOL_START_ADDRESS);
  if (sizeValid) state.DhcpPoolSize = size;
  if (TPVC* channel = manualchannel::Current(state, Devices())) {
    channel->LAN_DHCP_IP_POOL_START_ADDRESS = state.DhcpPoolStart;
    if (sizeValid) channel->LAN_DHCP_IP_POOL_CLIENT_SIZE = size;
  }
}
