/*
 * Runs the device search and records its result in result.ini in the host directory. Execute2
 * resets the shared scan context and runs either the auto path or the manual path. The auto path
 * makes sure a wired adapter exists, can enable wired adapters and switch them to DHCP, and then
 * runs the manual path. The manual path needs a connected wired interface and switches active
 * wireless interfaces off. Then, for each interface, it builds its networks, adds temporary
 * addresses and ARP-scans, and can keep only nodes with port 23 open. Fire calls the optional
 * progress callback between steps. ExecuteSearchNAS is a separate discovery that stops at the
 * first interface with an answer.
 */
#include "Libraries/Pelix/search/DeviceSearch.h"

#include "Platform/win/AtomicFile.h"
#include "Platform/win/IniFile.h"

#include <algorithm>
#include <filesystem>

namespace pelix::search {

// Any code not listed gives an empty string.
const char* SearchResultText(std::uint32_t code) {
  switch (code) {
    case kAdsOk:
      return "ADS_OK";
    case kAdsNotPresent:
      return "ADS_NOT_PRESENT";
    case kAdsError:
      return "ADS_ERROR";
    case kAdsEtherAdapNotPresent:
      return "ADS_ETHER_ADAP_NOT_PRESENT";
    case kAdsCableNotConnected:
      return "ADS_CABLE_NOT_CONNECTED";
    case kAdsIfaceNotActive:
      return "ADS_IFACE_NOT_ACTIVE";
    default:
      return "";
  }
}

// The file name is appended with no separator added.
std::string ResultFileIn(const std::string& hostDirectory) { return hostDirectory + "result.ini"; }

void DeviceSearch::AddDefaultAddress(const std::string& ip, const std::string& mask) {
  fixedAddresses_.push_back({ParseIpv4(ip), ParseIpv4(mask)});
}

CScanSettings DeviceSearch::Timings() const {
  return {timeOutPortScan, timeOutSnifferDhcpDiscover, timeOutSnifferArp,
          sleepAfterScanBeforeFilter, sleepInDeviceSearchAuto};
}

void DeviceSearch::Fire() {
  if (progress) progress();
}

std::uint32_t DeviceSearch::Execute2() {
  std::error_code ignored;
  // A result file left from an earlier run is removed first; removal errors are ignored.
  std::filesystem::remove(ResultFileIn(host_.HostDirectory()), ignored);

  // The context is reset on each run, so nodes never carry over from an earlier search.
  context_.timings = Timings();
  context_.makerFilter = filterOrvek;
  context_.networks.clear();
  context_.nodes.clear();
  nodeCursor_.Reset();
  Fire();

  std::uint32_t code;
  if (autoMode) {
    if (writeLog) host_.Log("ADS_AUTO_MODE_DEVICE_SEARCH");
    code = SearchAuto();
  } else {
    if (writeLog) host_.Log("ADS_MANUAL_MODE_DEVICE_SEARCH");
    code = SearchManual();
  }
  Fire();

  WriteResultCode(code);
  if (writeLog) host_.Log(SearchResultText(code));
  // The code is written on every run, the node list only when the search succeeded.
  if (code == kAdsOk) WriteResultNodes();
  return code;
}

std::uint32_t DeviceSearch::SearchAuto() {
  const auto media = host_.AdapterMediaSubTypes();
  // An unreadable media list counts as no wired adapter.
  if (!media || std::find(media->begin(), media->end(), kMediaWired) == media->end()) {
    host_.Log("ADS_ETHER_ADAP_NOT_PRESENT");
    return kAdsEtherAdapNotPresent;
  }
  host_.Log("ADS_ETHER_ADAP_PRESENT");
  Fire();

  auto interfaces = RefreshInterfaces(host_);
  if (interfaces.empty()) {
    host_.Log("ADS_IFACE_NOT_ACTIVE");
  } else {
    host_.Log("ADS_ACTIVE_IFACES_PRESENT");
    for (const auto& i : interfaces) host_.RecordActiveInterface(i);
  }
  Fire();

  if (allAdaptersOn) {
    host_.Log("ADS_ACTIVATE_ALL_ETHERNET_ADAPTERS (EXCLUDE WIFI)");
    host_.EnableAllWiredAdapters();
    Fire();
  }

  // The wait is sleepInDeviceSearchAuto plus eight 500 ms sleeps, four more seconds, with progress
  // fired after each.
  host_.Sleep(sleepInDeviceSearchAuto);
  Fire();
  for (int i = 0; i < 8; ++i) {
    host_.Sleep(500);
    Fire();
  }

  interfaces = RefreshInterfaces(host_);
  Fire();

  host_.Log("SET_DHCP_ON");
  for (const auto& i : interfaces) {
    if (i.mediaSubType != kMediaWired || i.dhcpEnabled) continue;
    // At most two DHCP listens per wired, non-DHCP interface; the second runs only when the first
    // heard no server.
    if (CheckServersDHCP(host_, i, context_.timings) ||
        CheckServersDHCP(host_, i, context_.timings))
      host_.SwitchInterfaceToDhcp(i);
  }
  Fire();

  return SearchManual();
}

std::uint32_t DeviceSearch::SearchManual() {
  // Flushes the ARP cache of every interface the platform lists, including ones RefreshInterfaces
  // would drop.
  if (auto all = host_.ReadInterfaces())
    for (const auto& i : *all) host_.FlushArpCache(i.index);

  host_.Log("START_DEVICE_SEARCH");
  auto interfaces = RefreshInterfaces(host_);
  if (interfaces.empty()) {
    host_.Log("ADS_IFACE_NOT_ACTIVE");
    return kAdsIfaceNotActive;
  }
  host_.Log("ADS_ACTIVE_IFACE_PRESENT");
  Fire();

  // At least one wired interface must be operational for the search to go on.
  const bool cable = std::any_of(interfaces.begin(), interfaces.end(), [](const IfaceRecord& i) {
    return i.mediaSubType == kMediaWired && i.operStatus == kOperStatusOperational;
  });
  if (!cable) {
    host_.Log("ADS_CABLE_NOT_CONNECTED/ADS_IFACE_ERROR");
    return kAdsCableNotConnected;
  }
  host_.Log("ADS_CABLE_CONNECTED");
  Fire();

  host_.Log("ADS_SET_NOT_ETHERNET_AND_WIFI_ADAPTERS_OFF");
  for (const auto& i : interfaces)
    if (i.mediaSubType == kMediaWireless && i.operStatus == kOperStatusOperational)
      host_.SwitchInterfaceOff(i);
  Fire();

  // Read again, since switching wireless interfaces off changes the list.
  interfaces = RefreshInterfaces(host_);
  for (const auto& i : interfaces) {
    // Only interfaces whose operStatus is 3, 4 or 5 are scanned.
    if (i.operStatus < 3 || i.operStatus > 5) continue;
    context_.iface = i;
    // Networks are rebuilt for each interface, while nodes gather across all of them.
    context_.networks.clear();
    // Fixed addresses come first, then DHCP servers, then the interface's own, so on a duplicate
    // network RemoveDuplicateNetworks keeps the earlier origin.
    for (const auto& fixed : fixedAddresses_)
      context_.AddNetwork(fixed.address, fixed.mask, NetworkOrigin::Fixed);
    context_.AddDhcpNetworks(host_);
    context_.AddInterfaceNetworks();
    context_.RemoveDuplicateNetworks();
    context_.AddTemporaryAddresses(host_);
    context_.ScanInterfaces(host_);
    Fire();
  }

  if (context_.nodes.empty()) {
    host_.Log("ADS_NOT_PRESENT");
    return kAdsNotPresent;
  }
  Fire();
  host_.Sleep(sleepAfterScanBeforeFilter);
  Fire();

  if (portFilter) {
    // Keeps only nodes with TCP port 23 open, probed with timeOutPortScan.
    host_.FilterByOpenPort(context_.nodes, 23, timeOutPortScan);
    Fire();
  }
  if (context_.nodes.empty()) {
    host_.Log("nADS_NOT_PRESENT");
    return kAdsNotPresent;
  }
  return kAdsOk;
}

void DeviceSearch::ExecuteSearchNAS() {
  const CScanSettings timings = Timings();
  const auto interfaces = RefreshInterfaces(host_);
  if (interfaces.empty()) {
    host_.Log("ADS_IFACE_NOT_ACTIVE");
    return;
  }
  host_.Log("ADS_ACTIVE_IFACE_PRESENT");
  Fire();
  for (const auto& i : interfaces) {
    // Cleared per interface, so after a find nasNodes_ holds only that interface's answers.
    nasNodes_.clear();
    nasCursor_.Reset();
    host_.SnifferNASDiscover(i, false, timings, nasNodes_);
    if (!nasNodes_.empty()) {
      host_.Log("NAS FOUND!!!!!");
      return;
    }
    Fire();
  }
}

void DeviceSearch::WriteResultCode(std::uint32_t code) {
  try {
    // Any exception from the write is swallowed.
    platform::win::IniFile(ResultFileIn(host_.HostDirectory()), platform::win::kPrivateFileMode)
        .WriteString("ERROR", "ERRCODE", std::to_string(code));
  } catch (const std::exception&) {
    // A result file that cannot be written changes nothing of the search.
  }
}

void DeviceSearch::WriteResultNodes() {
  try {
    platform::win::IniFile file(ResultFileIn(host_.HostDirectory()),
                                platform::win::kPrivateFileMode);
    // Node n, counted from 0, writes section IFACE_n and keys IFACE_n, IP_n and MAC_n under
    // PARAMS; an exception stops the writing, and nodes written before it stay in the file.
    for (std::size_t n = 0; n < context_.nodes.size(); ++n) {
      const auto& node = context_.nodes[n];
      const std::string number = std::to_string(n);
      file.WriteString("IFACE_" + number, "GUID", node.iface.guid);
      file.WriteString("IFACE_" + number, "PNPID", node.iface.pnpInstanceId);
      file.WriteString("PARAMS", "IFACE_" + number, node.iface.guid);
      file.WriteString("PARAMS", "IP_" + number, node.ip.ToString());
      file.WriteString("PARAMS", "MAC_" + number, FormatMac(node.mac));
    }
  } catch (const std::exception&) {
  }
}

}  // namespace pelix::search
