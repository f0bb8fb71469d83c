/*
 * Reads the WAN MAC a router clones: the model's WAN_CLONE command goes out with " ?", and the MAC
 * is cut from the reply after the model's answer label. An all-zero MAC counts as none.
 */
#include "Ordana/steps/presetup/CloneMacReader.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Platform/net/ConsoleText.h"

#include <algorithm>

namespace clonemac {

std::optional<std::string> MacInReply(const std::string& reply, const std::string& label) {
  if (label.empty()) return std::nullopt;
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
  // Label "MAC:" in "MAC:  AA:BB:CC:DD:EE:FF\r\nOK" gives "AA:BB:CC:DD:EE:FF": the spaces after
  // the label are skipped and the text runs up to the line end or the reply end.
  std::size_t begin = at + label.size();
  while (begin < reply.size() && reply[begin] == ' ') ++begin;
  const std::size_t end = reply.find_first_of("\r\n", begin);
  std::string mac = reply.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  if (platform::net::HasControlCharacter(mac)) return std::nullopt;
  return mac;
}

bool IsZeroMac(const std::string& mac) {
  std::string digits = mac;
  digits.erase(
      std::remove_if(digits.begin(), digits.end(), [](char c) { return c == '-' || c == ':'; }),
      digits.end());
  // Dashes and colons are removed first, so "00-00-00-00-00-00" and "00:00:00:00:00:00" both
  // match.
  return digits == "000000000000";
}

std::string ReadCloneMac(TTelnet3& session, TXMLDevice& models) {
  std::string command, label;
  if (!models.GetCommand("WAN_CLONE", "WAN_CLONE", command) || command.empty()) return {};
  // A missing label is cleared, and MacInReply then finds nothing, so no MAC is returned.
  if (!models.GetCommand("WAN_CLONE", "WAN_CLONE_ANSWER", label)) label.clear();
  std::string reply;
  session.SendCommand(command + " ?", reply);
  // Only the second reply is parsed; the first is discarded.
  reply.clear();
  session.SendCommand(command + " ?", reply);
  const std::optional<std::string> mac = MacInReply(reply, label);
  if (!mac || IsZeroMac(*mac)) return {};
  return *mac;
}

}  // namespace clonemac
