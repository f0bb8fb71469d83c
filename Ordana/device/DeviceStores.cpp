/*
 * Builds the stores in dependency order, each taking references to those made before it, then
 * points the program's globals and the state at them. The returned object owns every store, so the
 * caller keeps it for as long as those globals and state.DeviceFacts are read.
 */
#include "Ordana/device/DeviceStores.h"

#include "Ordana/device/DeviceFacts.h"
#include "Ordana/device/TBestChannel.h"
#include "Ordana/device/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/TXMLChannel.h"
#include "Ordana/device/TXMLDevice.h"
#include "Ordana/device/TXMLProvider.h"
#include "Ordana/device/TXMLProviderSIP.h"

DeviceStores::DeviceStores() = default;
DeviceStores::~DeviceStores() = default;

std::unique_ptr<DeviceStores> CreateDeviceStores(TSetup& state, IMessageBox* messageBox) {
  auto stores = std::make_unique<DeviceStores>();
  // Device comes first: Provider and Commands take it, and Channel takes Provider.
  stores->Device = std::make_unique<TXMLDevice>(state);
  stores->Provider = std::make_unique<TXMLProvider>(state, *stores->Device, messageBox);
  stores->Channel = std::make_unique<TXMLChannel>(state, *stores->Provider);
  stores->ProviderSIP = std::make_unique<TXMLProviderSIP>(state.ProgramDir);
  stores->Commands = std::make_unique<TComList>(state, *stores->Device, *stores->Provider);
  stores->Facts = std::make_unique<DeviceFacts>(*stores->Device);

  XMLDevice = stores->Device.get();
  XMLProvider = stores->Provider.get();
  XMLChannel = stores->Channel.get();
  XMLProviderSIP = stores->ProviderSIP.get();
  ComList = stores->Commands.get();
  state.DeviceFacts = stores->Facts.get();
  // A function, not a store: the state picks channels through TBestChannel::Choose.
  state.ChannelChooser = TBestChannel::Choose;
  return stores;
}
