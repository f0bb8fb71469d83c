/*
 * Builds and checks the device set-up's lines before anything reaches the device, and reads the
 * device's answers once they are sent. BuildLines first checks every channel's fixed WAN address
 * against the router's own LAN networks (RouterLans, LanHolding, FixedAddressRefused), then builds
 * the script and the port-mapping lines. While the lines are sent, NodePass clears unused channel
 * nodes and RefusalKeeper records refused lines. Ended turns the way a sent list ended into the
 * set-up's outcome.
 */
#include "Ordana/steps/router/DeviceSetupLines.h"

#include <QString>
#include <algorithm>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/engine/codec/TextCodec.h"
#include "Ordana/steps/router/PortMappingLines.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Platform/net/Ipv4Address.h"

namespace devicesetup {

NodePass::NodePass(NodeCommand command, std::string inUseMark)
    : command_(std::move(command)), inUseMark_(std::move(inUseMark)) {}

std::vector<std::string> NodePass::ShowLines(int node) const {
  const std::string n = std::to_string(node);
  // Each node is selected by index, then displayed; the caller passes the display's reply to
  // ClearLines.
  return {command_("ND_INDEX") + " " + n, command_("ND_DISP") + " " + n};
}

std::vector<std::string> NodePass::ClearLines(int node, const std::string& display) {
  // A node whose display holds the in-use mark is left alone and uses up no dummy VPI/VCI. With an
  // empty mark, every node is cleared.
  if (!inUseMark_.empty() && display.find(inUseMark_) != std::string::npos) return {};
  // The dummy pair goes up once per cleared node: the first gets VPI 240 and VCI 65000, the second
  // 241 and 65001. Distinct values keep cleared nodes from sharing one VPI/VCI.
  return {command_("ND_CLEAR"),
          command_("ND_ISPNAME") + " " + std::to_string(node),
          command_("ND_VPI") + " " + std::to_string(vpi_++),
          command_("ND_VCI") + " " + std::to_string(vci_++),
          command_("ND_DISABLE"),
          command_("ND_SAVE")};
}

std::string RefusalLine(const std::string& reply, const std::string& refusal) {
  // Callers pass a reply that holds the refusal; RefusalKeeper checks this before calling.
  const std::size_t at = reply.find(refusal);
  // The search goes backward from the refusal to the previous line break. For "ok\r\nInvalid
  // command x\r\n", at is 4, before is 3, and the line is "Invalid command x".
  const std::size_t before = reply.find_last_of("\r\n", at);
  const std::size_t start = before == std::string::npos ? 0 : before + 1;
  const std::size_t end = reply.find_first_of("\r\n", at);
  const std::string line =
      reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return QString::fromStdString(line).trimmed().toStdString();
}

ReplyHandler RefusalKeeper(std::string refusal, TSetup& state, LogLine log) {
  // An empty refusal from the model's table would match every reply, so the default text is used
  // instead.
  if (refusal.empty()) refusal = kDefaultRefusal;
  // state is captured by reference and must outlive the handler.
  return [refusal, &state, log](const std::string& line, const std::string& reply) {
    if (reply.find(refusal) == std::string::npos) return;
    const std::string entry = line + ": " + RefusalLine(reply, refusal);
    log("The device refused the line " + entry);
    // The stored copy is cut of the wizard's secrets before the result page can show it.
    state.RefusedSetupLines.push_back(CleanLogText(entry, state.Secrets()));
  };
}

std::string EndReason(const consolelines::SentLines& sent) {
  using End = consolelines::SentLines::End;
  // Only the two failing ends have a reason; the switch has no default, so a new End value gets a
  // compiler warning.
  switch (sent.end) {
    case End::Unanswered:
      return "no answer to " + std::to_string(consolelines::kUnansweredInARow) +
             " commands in a row, the last " + sent.failedLine;
    case End::Failed:
      return "the line " + sent.failedLine + " was not taken on its resend";
    case End::Complete:
    case End::Stopped:
      break;
  }
  return {};
}

std::string Halted(const LogLine& log) {
  log("Device set-up stopped: the lines sent so far are in the device, the rest of the set-up "
      "was not sent");
  return {};
}

std::optional<std::string> Ended(BlockingConsole& console, const consolelines::SentLines& sent,
                                 const LogLine& log) {
  // A complete list gives no outcome and the set-up goes on. A stop gives the empty outcome and
  // keeps the session open.
  if (sent.end == consolelines::SentLines::End::Complete) return std::nullopt;
  if (sent.end == consolelines::SentLines::End::Stopped) return Halted(log);
  log("Device set-up stopped: " + EndReason(sent) + "; nothing more is sent");
  // The session is closed only when the device failed to answer or take a line.
  console.Close();
  return "DeviceNotResponse";
}

PortMappingInput PortMappingOf(
    const TXMLProvider& providers, const TSetup& state,
    std::function<std::string(const std::string& section, const std::string& key)> command) {
  PortMappingInput mapping;
  mapping.command = std::move(command);
  for (const auto& g : providers.Groups) mapping.groups.push_back(g.get());
  for (const auto& c : providers.ChannelList) mapping.channels.push_back(c.get());
  mapping.portMappingUsed = state.PortMappingUsed;
  // Without a current device, the model is taken to have no USB ports.
  mapping.modelUsbPorts = state.CurrentDevice ? state.CurrentDevice->Device.NUM_USB : 0;
  return mapping;
}

std::string LanNetwork::Text() const { return network + "/" + std::to_string(prefix); }

std::vector<LanNetwork> RouterLans(const TSetup& state) {
  using platform::net::Ipv4Address;
  const std::optional<Ipv4Address> mask = Ipv4Address::Parse(state.LanMask);
  const std::optional<unsigned> given = mask ? mask->PrefixOfMask() : std::nullopt;
  // A mask that does not parse, is not contiguous, or gives prefix 0 falls back to /24.
  const unsigned prefix = given && *given > 0 ? *given : 24;
  std::vector<LanNetwork> lans;
  const std::string reached = state.CurrentDevice ? state.CurrentDevice->IP : std::string();
  for (const std::string& text : {reached, state.LanIp}) {
    const std::optional<Ipv4Address> address = Ipv4Address::Parse(text);
    if (!address) continue;
    const LanNetwork lan{(*address & Ipv4Address::MaskFromPrefix(prefix)).ToString(), prefix};
    if (std::find(lans.begin(), lans.end(), lan) == lans.end()) lans.push_back(lan);
  }
  return lans;
}

std::optional<LanNetwork> LanHolding(const std::string& address,
                                     const std::vector<LanNetwork>& lans) {
  using platform::net::Ipv4Address;
  const std::optional<Ipv4Address> ip = Ipv4Address::Parse(address);
  if (!ip) return std::nullopt;
  for (const LanNetwork& lan : lans)
    if ((*ip & Ipv4Address::MaskFromPrefix(lan.prefix)).ToString() == lan.network) return lan;
  return std::nullopt;
}

std::optional<std::string> FixedAddressRefused(const TPVC& c, const std::vector<LanNetwork>& lans) {
  // The script's own tests: a static WAN line for a channel whose flag says so, a gateway line
  // for ENET ENCAP.
  if (!devicetext::ParseBool(c.WAN_IP_STATIC, "WAN_IP_STATIC")) return std::nullopt;
  // ENET ENCAP channels also have their gateway checked; other encapsulations are checked by
  // address and mask only.
  const wan::StaticWanFault fault =
      SameKeyword(c.ENCAPSULATION, "ENET_ENCAP")
          ? wan::StaticWanFaultOf(c.WAN_IP, c.WAN_MASK, c.WAN_ENET_ENCAP_GATE)
          : wan::StaticWanFaultOf(c.WAN_IP, c.WAN_MASK);
  // A malformed address, mask or gateway is reported before any overlap with the LAN is checked.
  if (fault.part != wan::StaticWanPart::kNone) return "channel " + c.ID + ": " + fault.why;
  if (const std::optional<LanNetwork> lan = LanHolding(c.WAN_IP, lans))
    return "channel " + c.ID + ": the fixed WAN address \"" + c.WAN_IP +
           "\" is inside the router's own LAN " + lan->Text();
  return std::nullopt;
}

void CheckFixedAddresses(const std::vector<std::unique_ptr<TPVC>>& channels,
                         const std::vector<LanNetwork>& lans) {
  // Null channel entries are skipped, and the first refused channel throws, so later channels are
  // not checked.
  for (const auto& c : channels)
    if (c)
      if (std::optional<std::string> refused = FixedAddressRefused(*c, lans))
        throw CommandValueError(*refused);
}

std::optional<SetupLines> BuildLines(
    TComList& commands, const TXMLProvider& providers, const TSetup& state,
    const std::function<std::string(const std::string& section, const std::string& key)>& command,
    const LogLine& log) {
  std::string why;
  try {
    // The checks run before any line is built, so a refused address stops the build without
    // writing to the device.
    CheckFixedAddresses(providers.ChannelList, RouterLans(state));
    SetupLines lines;
    lines.script = commands.BuildSetupScript();
    lines.portMapping = BuildPortMapping(PortMappingOf(providers, state, command));
    return lines;
  } catch (const CommandValueError& e) {
    why = e.what();
  } catch (const ConversionError& e) {
    why = e.what();
  }
  log("The device set-up cannot be sent: " + why +
      "; nothing was written to the device, its channels are as they were");
  return std::nullopt;
}

std::vector<std::string> FixedWanAddresses(const std::vector<std::unique_ptr<TPVC>>& channels) {
  std::vector<std::string> addresses;
  // Unlike FixedAddressRefused, only ROUTING channels count, and the flag must read "TRUE" in any
  // case.
  for (const auto& c : channels)
    if (AsciiUpper(c->MODE) == "ROUTING" && AsciiUpper(c->WAN_IP_STATIC) == "TRUE")
      addresses.push_back(c->WAN_IP + "/" + c->WAN_MASK);
  return addresses;
}

bool BridgeWithoutDhcp(const std::vector<std::unique_ptr<TPVC>>& channels) {
  // One bridged channel with LAN_DHCP "FALSE" is enough, in any letter case.
  for (const auto& c : channels)
    if (AsciiUpper(c->MODE) == "BRIDGE" && AsciiUpper(c->LAN_DHCP) == "FALSE") return true;
  return false;
}

}  // namespace devicesetup
