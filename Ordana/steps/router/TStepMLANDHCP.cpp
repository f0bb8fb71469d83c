#include "Ordana/steps/router/TStepMLANDHCP.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"

void TStepMLANDHCP::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const TPVC channel = manualchannel::CurrentOrEmpty(state, Devices());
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
  edCLIENT_IP_POOL_START_ADDRESS->setFocus();
}

void TStepMLANDHCP::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  state.DhcpPoolStart = manualpages::AddressText(*edCLIENT_IP_POOL_START_ADDRESS);
  state.DhcpPoolSize = edSIZE_CLIENT_IP_POOL->text().toStdString();
  if (TPVC* channel = manualchannel::Current(state, Devices())) {
    channel->LAN_DHCP_IP_POOL_START_ADDRESS = state.DhcpPoolStart;
    channel->LAN_DHCP_IP_POOL_CLIENT_SIZE = state.DhcpPoolSize;
  }
}
