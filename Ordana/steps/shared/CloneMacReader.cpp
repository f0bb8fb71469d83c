#include "Ordana/steps/shared/CloneMacReader.h"

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/DeviceContext.h"
#include "Platform/net/ConsoleText.h"

#include <algorithm>
#include <utility>

namespace clonemac {

std::optional<std::string> MacInReply(const std::string& reply, const std::string& label) {
  if (label.empty()) return std::nullopt;
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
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
  return digits == "000000000000";
}

std::optional<std::string> CloneMacValue(const std::string& reply, const std::string& label) {
  std::optional<std::string> mac = MacInReply(reply, label);
  if (!mac) return std::nullopt;
  if (reply.find_first_of("\r\n", reply.find(label) + label.size()) == std::string::npos)
    return std::nullopt;
  while (!mac->empty() && mac->back() == ' ') mac->pop_back();
  if (mac->empty()) return std::nullopt;
  return mac;
}

namespace {

// The second reply to the model's clone query with the label of its value; nullopt when the
// model has no WAN_CLONE command.
std::optional<std::pair<std::string, std::string>> AskTwice(BlockingConsole& session,
                                                            const DeviceContext& devices) {
  const std::string command = devices.ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("");
  if (command.empty()) return std::nullopt;
  const std::string label = devices.ModelCommand("WAN_CLONE", "WAN_CLONE_ANSWER").value_or("");
  std::string reply;
  session.Send(command + " ?", reply);
  reply.clear();
  session.Send(command + " ?", reply);
  return std::make_pair(reply, label);
}

}  // namespace

std::optional<std::string> ReadCloneMacValue(BlockingConsole& session,
                                             const DeviceContext& devices) {
  const auto answer = AskTwice(session, devices);
  if (!answer) return std::nullopt;
  return CloneMacValue(answer->first, answer->second);
}

std::string ReadCloneMac(BlockingConsole& session, const DeviceContext& devices) {
  const auto answer = AskTwice(session, devices);
  if (!answer) return {};
  const std::optional<std::string> mac = MacInReply(answer->first, answer->second);
  if (!mac || IsZeroMac(*mac)) return {};
  return *mac;
}

}  // namespace clonemac
