#pragma once
// The identities the device search works with, derived from a Linux link without stored state:
//
//  - interface GUID: the 16 bytes of the interface name padded with NUL bytes (IFNAMSIZ is 16),
//    printed in name order as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} (bytes 0-3, 4-5, 6-7, 8-9,
//    10-15, upper case). It can be reversed, and the capture device of a GUID is its name.
//  - hardware id: BUS\IF_<name>& with BUS one of PCI, USB, BTH (from the sysfs device's
//    subsystem) or ROOT (a virtual device: veth, dummy, bridge, tun). The trailing '&' keeps
//    IF_eth1& from matching inside IF_eth10&.
//  - plug-and-play instance id: hardware id + '\' + the bus address (or "0"), so the instance id
//    contains the hardware id.
//  - operational status on the 0-5 scale of the interface lists (0 non-operational ... 5
//    operational) and the media subtype (1 wired, 2 wireless, 0 other).

#include <optional>
#include <string>
#include <string_view>

namespace platform::netcfg {

std::string InterfaceGuid(std::string_view interfaceName);
// The interface name of a braced GUID text made by interfaceGuid (case-insensitive); nothing
// for any other text, or when the bytes do not form a valid interface name.
std::optional<std::string> InterfaceNameFromGuid(std::string_view guidText);
// True for a braced GUID text: 38 characters, hex digits and dashes in the 8-4-4-4-12 layout.
bool IsBracedGuid(std::string_view text);

// bus: "PCI", "USB", "BTH" or "ROOT".
std::string HardwareId(std::string_view bus, std::string_view interfaceName);
std::string InstanceId(std::string_view bus, std::string_view interfaceName,
                       std::string_view busAddress);
// Maps a sysfs subsystem name ("pci", "usb", "bluetooth", anything else or none) to the bus.
std::string BusOfSubsystem(std::string_view subsystem);

enum class KernelOperState { Unknown, NotPresent, Down, LowerLayerDown, Testing, Dormant, Up };

// admin up with carrier (operstate up, or unknown while running) -> 5; dormant -> 3;
// down, lower layer down or not present -> 2; admin down -> 0.
unsigned OperationalStatus(bool adminUp, bool running, KernelOperState state);

enum MediaSubType : unsigned { MediaOther = 0, MediaWired = 1, MediaWireless = 2 };

}  // namespace platform::netcfg
