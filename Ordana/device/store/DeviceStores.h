#pragma once
// The device layer's global stores, made together at start: either every one loads and the
// globals (XMLDevice, XMLProvider, XMLChannel, XMLProviderSIP, ComList) are set, or the first
// fault (an XmlFileError naming the file) is thrown and nothing is set.

#include <memory>

class TSetup;
class IMessageBox;
class TXMLDevice;
class TXMLProvider;
class TXMLChannel;
class TXMLProviderSIP;
class TComList;
class DeviceFacts;

struct DeviceStores {
  std::unique_ptr<TXMLDevice> Device;
  std::unique_ptr<TXMLProvider> Provider;
  std::unique_ptr<TXMLChannel> Channel;
  std::unique_ptr<TXMLProviderSIP> ProviderSIP;
  std::unique_ptr<TComList> Commands;
  std::unique_ptr<DeviceFacts> Facts;

  DeviceStores();
  ~DeviceStores();
};

// Also installs the Wi-Fi channel chooser and the device facts in the state.
std::unique_ptr<DeviceStores> CreateDeviceStores(TSetup& state, IMessageBox* messageBox);
