/*
 * Builds the device stores in dependency order, then publishes them as globals and as hooks in the
 * state.
 */
#include "Ordana/device/store/DeviceStores.h"

#include "Ordana/device/store/DeviceFacts.h"
#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"

DeviceStores::DeviceStores() = default;
DeviceStores::~DeviceStores() = default;

std::unique_ptr<DeviceStores> CreateDeviceStores(TSetup& state, IMessageBox* messageBox) {
  // Each store takes the ones built before it: Provider reads Device, Channel reads Provider, and
  // Commands read both, so this order is fixed.
  auto stores = std::make_unique<DeviceStores>();
  stores->Device = std::make_unique<TXMLDevice>(state);
  stores->Provider = std::make_unique<TXMLProvider>(state, *stores->Device, messageBox);
  stores->Channel = std::make_unique<TXMLChannel>(state, *stores->Provider);
  stores->ProviderSIP = std::make_unique<TXMLProviderSIP>(state.ProgramDir);
  stores->Commands = std::make_unique<TComList>(state, *stores->Device, *stores->Provider);
  stores->Facts = std::make_unique<DeviceFacts>(*stores->Device);

  // The globals and the state are set only after every constructor has returned, so a throwing
  // store leaves them untouched, and the unique_ptr frees the stores already built.
  XMLDevice = stores->Device.get();
  XMLProvider = stores->Provider.get();
  XMLChannel = stores->Channel.get();
  XMLProviderSIP = stores->ProviderSIP.get();
  ComList = stores->Commands.get();
  state.DeviceFacts = stores->Facts.get();
  state.ChannelChooser = TBestChannel::Choose;
  return stores;
}
