/*
 * Builds the pieces of the gateway's FTP firmware update: whether to update, which PC address the
 * gateway can reach, the path of the image as served, and the checked console line naming it.
 */
#include "Ordana/steps/gateway/GatewayFirmware.h"

#include <algorithm>

#include "Ordana/device/store/TComList.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

namespace gatewayfirmware {

using platform::net::Ipv4Address;

// Firmware in the program folder is required in every case, so an outdated check or the user's
// choice alone is not enough.
bool UpdateWanted(Check check, bool chosen, bool foldersPresent) {
  return (check == Check::Outdated || chosen) && foldersPresent;
}

std::string PcAddressInNetwork(const std::vector<PcAdapter>& adapters,
                               const std::string& gatewayAddress) {
  const std::optional<Ipv4Address> gateway = Ipv4Address::Parse(gatewayAddress);
  if (!gateway || gateway->IsZero()) return {};
  for (const PcAdapter& adapter : adapters)
    for (const auto& [address, mask] : adapter.addresses) {
      const std::optional<Ipv4Address> own = Ipv4Address::Parse(address);
      const std::optional<Ipv4Address> ownMask = Ipv4Address::Parse(mask);
      // Zero addresses and masks without a prefix form are skipped rather than compared.
      if (!own || own->IsZero() || !ownMask || !ownMask->PrefixOfMask()) continue;
      if (platform::net::SameNetwork(*own, *gateway, *ownMask)) return own->ToString();
    }
  return {};
}

std::string LocalFileName(const std::string& fileLine) {
  // Without "->", find gives npos and substr keeps the whole line. A line of blanks only gives an
  // empty name.
  const std::string name = fileLine.substr(0, fileLine.find("->"));
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

std::string ServedPath(const std::string& programDir, const std::string& fileName) {
  std::string name = fileName;
  std::replace(name.begin(), name.end(), '\\', '/');
  return programDir + name;
}

std::string UpdateFtpLine(const std::string& user, const std::string& password,
                          const std::string& pcAddress, const std::string& path) {
  // Each check throws before any text is built, so no line with a broken value is returned. The
  // path may hold blanks because it goes inside quotes.
  const auto word = [](const std::string& value, const char* what) {
    if (value.empty() || platform::net::HasControlCharacter(value) ||
        value.find_first_of(" \"") != std::string::npos)
      throw CommandValueError(std::string("the FTP ") + what +
                              " is empty or holds a blank, a double quote or a control code");
  };
  word(user, "user");
  word(password, "password");
  const std::optional<Ipv4Address> address = Ipv4Address::Parse(pcAddress);
  if (!address || address->IsZero())
    throw CommandValueError("the PC's address \"" + pcAddress + "\" is no address");
  if (path.empty() || platform::net::HasControlCharacter(path) ||
      path.find('"') != std::string::npos)
    throw CommandValueError("the file name holds a double quote or a control code");
  // The address is written from its parsed form, not as the caller gave it.
  return "update ftp -user " + user + " -password " + password + " -ip " + address->ToString() +
         " -file \"" + path + "\"";
}

}  // namespace gatewayfirmware
