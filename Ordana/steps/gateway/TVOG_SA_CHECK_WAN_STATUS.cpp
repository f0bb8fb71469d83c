#include "Ordana/steps/gateway/TVOG_SA_CHECK_WAN_STATUS.h"

#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/gateway/GatewayMode.h"
#include "Platform/net/Ipv4Address.h"

namespace {

constexpr const char* kLanMask = "255.255.255.0";
constexpr const char* kSameSubnetRefusal = "WAN must not be on same subnet as LAN.";
constexpr int kAfterMoveMs = 5000;
// Where the free address a PC with a fixed address gets in the new subnet is looked for from.
constexpr int kPcHostStart = 35;

// The PC could not follow the gateway into its new subnet ("%1" the gateway's new address).
const AddedText kPcOutsideNewSubnet{
    "VOG_PC_OUTSIDE_SUBNET",
    "Шлюз перешел на адрес %1, но компьютеру с постоянным IP-адресом не удалось получить адрес в "
    "этой подсети. Задайте компьютеру адрес из этой подсети или включите на нем автоматическое "
    "получение адреса.",
    "The gateway moved to %1, but this computer has a fixed IP address and could not get an "
    "address in that subnet. Give the computer an address in that subnet or let it obtain one "
    "automatically."};
// How long the PC's renewals may take to reach the moved gateway's DHCP server.
constexpr std::chrono::seconds kRenewalLimit{30};

}  // namespace

StepResult TVOG_SA_CHECK_WAN_STATUS::Work() {
  for (int moves = 0;; ++moves) {
    const WanState state = ReadState();
    if (Stopped()) return LoggedStop("while the gateway's WAN state was read");
    if (state == WanState::Up) return StepResult::Outcome("1");
    if (state == WanState::Other) return StepResult::Outcome("not1");
    if (moves == kMaxMoves) {
      Log("The WAN is still in the LAN subnet after " + std::to_string(kMaxMoves) + " moves");
      return NoFreeSubnet();
    }
    bool freeSubnetFound = true;
    const std::optional<std::string> moved = MoveLan(freeSubnetFound);
    if (Stopped()) return LoggedStop("while the gateway's LAN subnet was moved");
    if (!moved) return freeSubnetFound ? StepResult::Outcome("not1") : NoFreeSubnet();
    DeviceMovedTo(*moved);
    FollowToNewSubnet(*moved);
    if (!Pause(kAfterMoveMs)) return LoggedStop("after the gateway's LAN subnet was moved");
  }
}

void TVOG_SA_CHECK_WAN_STATUS::FollowToNewSubnet(const std::string& gateway) {
  Log("Release/Renew");
  const std::string& adapterId = Device().AdapterId;
  const auto log = [this](const std::string& line) { Log(line); };
  sipadapter::AdapterInterface adapter(adapterId, log);
  if (adapter.Found() && !adapter.DhcpEnabled()) {
    // A fixed address takes no lease: the PC gets one more address in the gateway's new subnet,
    // which the search server takes back when the wizard ends.
    const std::string prefix = gateway.substr(0, gateway.rfind('.') + 1);
    PelixIface& iface = adapter.Iface();
    const PelixResult<std::string> free =
        iface.IFACE_GetUnusedIP(prefix + std::to_string(kPcHostStart), kLanMask, kPcHostStart);
    const auto address = free ? platform::net::Ipv4Address::Parse(free.Value) : std::nullopt;
    if (address && !address->IsZero() && free.Value.starts_with(prefix)) {
      if (const PelixDone added = iface.IFACE_AddIP(free.Value, kLanMask); added) {
        Log("The PC's fixed address stays; it is given " + free.Value + " in the gateway's subnet");
        return;
      } else {
        Log("The PC's address " + free.Value + " cannot be added: " + added.Error);
      }
    } else {
      Log("No free address for the PC in the gateway's subnet " + prefix + "0");
    }
    const QString text =
        Services().addedText(kPcOutsideNewSubnet).arg(QString::fromStdString(gateway));
    Log(text.toStdString());
    if (Services().messages) Services().messages->Show(QString(), text);
    return;
  }
  // Only the PC's interface toward the gateway takes a lease in the new subnet.
  if (adapterId.empty())
    Log("No PC interface toward the gateway was found: no lease renewed");
  else if (!RenewPcAdapterLeaseToward(adapterId, gateway, kRenewalLimit,
                                      [this] { return Stopped(); }))
    Log("The PC took no lease in the gateway's new subnet");
}

TVOG_SA_CHECK_WAN_STATUS::WanState TVOG_SA_CHECK_WAN_STATUS::ReadState() {
  const std::optional<std::string> query =
      ModelCommand("CH_INTERNET", "CH_WAN_STATUS", IfMissing::Log);
  if (!query || query->empty()) return WanState::Other;
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) {
    Log("The gateway does not answer");
    return WanState::Other;
  }
  Log(*query);
  const SentLines sent = SendModelCommand(console, "CH_INTERNET", "CH_WAN_STATUS", {},
                                          {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (ReplyShows(sent.lastReply, "CH_INTERNET", "STATUS_1")) return WanState::Up;
  if (ReplyShows(sent.lastReply, "CH_INTERNET", "STATUS_6")) return WanState::SameSubnet;
  return WanState::Other;
}

std::optional<std::string> TVOG_SA_CHECK_WAN_STATUS::MoveLan(bool& freeSubnetFound) {
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) {
    Log("The gateway does not answer: its LAN subnet stays");
    return std::nullopt;
  }
  std::string address = Device().IP;
  for (int tries = 0; tries < kMaxTries; ++tries) {
    // The next subnet is a dotted address of plain numbers: nothing else reaches the line.
    const std::optional<std::string> next = gatewaymode::NextSubnet(address);
    if (!next) {
      Log("No subnet follows " + address);
      freeSubnetFound = false;
      return std::nullopt;
    }
    address = *next;
    const SentLines sent = SendLines(console, {"ip lanAddress " + address + " " + kLanMask},
                                     {.timeOutMs = gatewayconsole::kLineTimeOutMs});
    if (sent.end == SentLines::End::Stopped) return std::nullopt;
    if (sent.lastReply.find(kSameSubnetRefusal) == std::string::npos) {
      if (sent.lastReply.empty()) Log("The gateway did not answer the new LAN address");
      return address;
    }
  }
  Log("The gateway refused " + std::to_string(kMaxTries) + " LAN subnets");
  freeSubnetFound = false;
  return std::nullopt;
}

StepResult TVOG_SA_CHECK_WAN_STATUS::NoFreeSubnet() {
  const QString text = Services().addedText(addedtexts::kNoFreeSubnet);
  Log(text.toStdString());
  if (Services().messages) Services().messages->Show(QString(), text);
  return StepResult::Outcome("not1");
}
