/*
 * Turns a Linux interface name into the braced GUID text and back, builds hardware and instance
 * ids from a bus and a name, and maps a sysfs subsystem and the kernel's operstate onto the device
 * search's values. InterfaceGuid pads the name with NUL bytes to 16 and prints each byte as two
 * upper-case hex digits in 4-2-2-2-6 groups. InterfaceNameFromGuid checks the layout with
 * IsBracedGuid, reads the 16 bytes back and keeps them only if they can be a link name.
 */
#include "Platform/netcfg/InterfaceIdentity.h"

#include "Platform/win/TextConv.h"

#include <cstdio>

namespace platform::netcfg {
namespace {

constexpr size_t kNameBytes = 16;
// Byte groups of the GUID text: 4, 2, 2, 2, 6 bytes.
constexpr size_t kGroups[] = {4, 2, 2, 2, 6};

}  // namespace

std::string InterfaceGuid(std::string_view name) {
  unsigned char bytes[kNameBytes] = {};
  // Bytes past the 16th are dropped, so "eth0" gives {65746830-0000-0000-0000-000000000000}. A
  // 16-byte name leaves no NUL, and InterfaceNameFromGuid refuses its GUID.
  for (size_t i = 0; i < name.size() && i < kNameBytes; ++i)
    bytes[i] = static_cast<unsigned char>(name[i]);
  std::string text = "{";
  size_t index = 0;
  for (size_t g = 0; g < 5; ++g) {
    if (g > 0) text += '-';
    for (size_t i = 0; i < kGroups[g]; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", bytes[index++]);
      text += hex;
    }
  }
  return text + "}";
}

bool IsBracedGuid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    // Braces at 0 and 37 and dashes at 9, 14, 19 and 24 leave room for the 32 hex digits of the
    // 8-4-4-4-12 layout.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : platform::win::HexDigitValue(text[i]) < 0) return false;
  }
  return true;
}

std::optional<std::string> InterfaceNameFromGuid(std::string_view text) {
  if (!IsBracedGuid(text)) return std::nullopt;
  std::string bytes;
  // Each pass reads two digits as one byte, with the ++i below stepping over the second digit, and
  // dashes are skipped, so 16 bytes result.
  for (size_t i = 1; i + 1 < 37; ++i) {
    if (text[i] == '-') continue;
    bytes += static_cast<char>(platform::win::HexDigitValue(text[i]) << 4 |
                               platform::win::HexDigitValue(text[i + 1]));
    ++i;
  }
  const size_t end = bytes.find('\0');
  const std::string name = bytes.substr(0, end);
  // A valid name: 1 to 15 bytes, nothing but NUL after it, no '/', blank or control byte.
  if (name.empty() || name.size() >= kNameBytes || name == "." || name == "..") return std::nullopt;
  for (size_t i = name.size(); i < bytes.size(); ++i) {
    if (bytes[i] != '\0') return std::nullopt;
  }
  for (unsigned char c : name) {
    if (c <= ' ' || c == '/' || c >= 0x7f) return std::nullopt;
  }
  return name;
}

std::string HardwareId(std::string_view bus, std::string_view name) {
  return std::string(bus) + "\\IF_" + std::string(name) + "&";
}

std::string InstanceId(std::string_view bus, std::string_view name, std::string_view busAddress) {
  return HardwareId(bus, name) + "\\" +
         (busAddress.empty() ? std::string("0") : std::string(busAddress));
}

std::string BusOfSubsystem(std::string_view subsystem) {
  if (subsystem == "pci") return "PCI";
  if (subsystem == "usb") return "USB";
  if (subsystem == "bluetooth") return "BTH";
  return "ROOT";
}

unsigned OperationalStatus(bool adminUp, bool running, KernelOperState state) {
  // An admin-down link is 0 whatever the kernel reports; Unknown counts as operational only while
  // the link runs.
  if (!adminUp) return 0;
  switch (state) {
    case KernelOperState::Up:
      return 5;
    case KernelOperState::Unknown:
      return running ? 5 : 2;
    case KernelOperState::Dormant:
      return 3;
    case KernelOperState::Testing:
      return 3;
    case KernelOperState::Down:
    case KernelOperState::LowerLayerDown:
    case KernelOperState::NotPresent:
      return 2;
  }
  return 2;
}

}  // namespace platform::netcfg
