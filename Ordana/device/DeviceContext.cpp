#include "Ordana/device/DeviceContext.h"

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/store/TXML_WLAN.h"

DeviceContext DeviceContext::FromGlobals() {
  DeviceContext context;
  context.models = XMLDevice;
  context.providers = XMLProvider;
  context.channels = XMLChannel;
  context.sipProviders = XMLProviderSIP;
  context.commands = ComList;
  context.wlan = XmlWlan;
  context.replyLabels = &::ReplyLabels;
  context.search = ADS4;
  context.ftp = FTP;
  context.kestrum = OvTel;
  context.blocking = Telnet3R;
  context.events = Telnet2;
  return context;
}

ConsoleSessions DeviceContext::Consoles(IStepWaits& waits) const {
  return ConsoleSessions(*this, waits);
}
