/*
 * Implements the context's store lookups and its bridges to the program's globals. FromGlobals
 * copies every global in, ToGlobals writes every field out with nulls included, and InstallGlobals
 * writes only the set ones.
 */
#include "Ordana/device/DeviceContext.h"

#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/store/TXML_WLAN.h"

std::optional<std::string> DeviceContext::ModelCommand(const std::string& section,
                                                       const std::string& key) const {
  std::string text;
  // GetCommand fills text and reports whether the key exists; Models() throws when no database is
  // wired, so a missing store raises an exception rather than returning nullopt.
  if (Models().GetCommand(section, key, text)) return text;
  return std::nullopt;
}

TDevList* DeviceContext::FoundDevices() const { return search ? &search->Devices() : nullptr; }

// The record is matched by object identity, not by IP; the return leaves at the first match, so
// the plain assignment runs only when no search exists or the record is not in its list.
void DeviceContext::MoveDevice(TDev& record, const std::string& address) const {
  if (TDevList* list = FoundDevices())
    for (int index = 0; index < list->Count(); ++index)
      if (list->GetDevice(index) == &record) return list->SetAddress(index, address);
  record.IP = address;
}

DeviceContext DeviceContext::FromGlobals() {
  DeviceContext context;
  context.models = XMLDevice;
  context.providers = XMLProvider;
  context.channels = XMLChannel;
  context.sipProviders = XMLProviderSIP;
  context.commands = ComList;
  context.wlan = XmlWlan;
  // Always the global object, never null.
  context.replyLabels = &::ReplyLabels;
  context.search = ADS4;
  context.ftp = FTP;
  context.kestrum = OvTel;
  context.blocking = Telnet3R;
  context.events = Telnet2;
  return context;
}

void DeviceContext::ToGlobals() const {
  XMLDevice = models;
  XMLProvider = providers;
  XMLChannel = channels;
  XMLProviderSIP = sipProviders;
  ComList = commands;
  XmlWlan = wlan;
  ADS4 = search;
  FTP = ftp;
  OvTel = kestrum;
  Telnet3R = blocking;
  Telnet2 = events;
}

namespace {

// A null part leaves the global as it stood.
template <class T>
void InstallPart(T* part, T*& global) {
  if (part) global = part;
}

}  // namespace

void DeviceContext::InstallGlobals() const {
  InstallPart(models, XMLDevice);
  InstallPart(providers, XMLProvider);
  InstallPart(channels, XMLChannel);
  InstallPart(sipProviders, XMLProviderSIP);
  InstallPart(commands, ComList);
  InstallPart(wlan, XmlWlan);
  InstallPart(search, ADS4);
  InstallPart(ftp, FTP);
  InstallPart(kestrum, OvTel);
  InstallPart(blocking, Telnet3R);
  InstallPart(events, Telnet2);
}

// A default context has every pointer null, so this nulls each global that ToGlobals writes.
void DeviceContext::ClearGlobals() { DeviceContext().ToGlobals(); }
