/*
 * Reads the gateway's WAN state in a loop, and each read uses a fresh console session. A report
 * that the WAN shares the LAN subnet sends control through MoveLan, which tries successive subnets
 * on one session. FollowToNewSubnet then brings the PC along, and a pause comes before the next
 * read. The wizard state shares GatewayWanState, GatewayWanStateNumber and GatewayLanMovedTo with
 * later pages. These fields are reset at the start and again on each read.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_WAN_STATUS.h"

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/BridgeAddresses.h"
#include "Ordana/steps/gateway/GatewayMode.h"
#include "Ordana/steps/gateway/GatewayWanState.h"

namespace {

// The wait after the PC follows, before the state is read again.
constexpr int kAfterMoveMs = 5000;
// How long the PC's renewals may take to reach the moved gateway's DHCP server.
constexpr std::chrono::seconds kRenewalLimit{30};

}  // namespace

StepResult TVOG_SA_CHECK_WAN_STATUS::Work() {
  TSetup& setup = *Services().setup;
  setup.GatewayWanState.clear();
  setup.GatewayWanStateNumber = -1;
  setup.GatewayLanMovedTo.clear();
  // With kMaxMoves 3, the state is read up to four times. Reads at moves 0, 1 and 2 may each
  // trigger a move. A fourth read that still shows SameSubnet ends in NoFreeSubnet.
  for (int moves = 0;; ++moves) {
    const WanState state = ReadState();
    if (Stopped()) return LoggedStop("while the gateway's WAN state was read");
    if (state == WanState::Up) return StepResult::Outcome("1");
    if (state == WanState::Other) return StepResult::Outcome("not1");
    if (moves == kMaxMoves)
      return NoFreeSubnet("The WAN is still in the LAN subnet after " + std::to_string(kMaxMoves) +
                          " moves");
    bool freeSubnetFound = true;
    const std::optional<std::string> moved = MoveLan(freeSubnetFound);
    if (Stopped()) return LoggedStop("while the gateway's LAN subnet was moved");
    // A gateway that does not answer leaves freeSubnetFound true and gives a plain not1; refused
    // or used-up subnets also show the no-free-subnet message.
    if (!moved) return freeSubnetFound ? StepResult::Outcome("not1") : NoFreeSubnet();
    LanMovedTo(*moved);
    setup.GatewayLanMovedTo = *moved;
    FollowToNewSubnet(*moved);
    if (!Pause(kAfterMoveMs)) return LoggedStop("after the gateway's LAN subnet was moved");
  }
}

void TVOG_SA_CHECK_WAN_STATUS::FollowToNewSubnet(const std::string& gateway) {
  Log("Release/Renew");
  const std::string& adapterId = Device().AdapterId;
  const auto log = [this](const std::string& line) { Log(line); };
  sipadapter::AdapterInterface adapter(adapterId, log);
  // An interface with a fixed address is given an extra address beside the gateway. When that
  // fails, the user is shown kPcOutsideNewSubnet with the gateway's address, and no lease is
  // renewed.
  if (adapter.Found() && !adapter.DhcpEnabled()) {
    if (gatewaybridge::AddPcAddressBeside(adapter, gateway, log)) return;
    const QString text = Services()
                             .addedText(gatewaybridge::kPcOutsideNewSubnet)
                             .arg(QString::fromStdString(gateway));
    Log(text.toStdString());
    ShowMessage(Services(), text);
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
  TSetup& setup = *Services().setup;
  // The fields are cleared on each read, so the wizard state holds only the latest reading or the
  // unset values.
  setup.GatewayWanState.clear();
  setup.GatewayWanStateNumber = -1;
  const std::optional<std::string> query =
      ModelCommand("CH_INTERNET", "CH_WAN_STATUS", IfMissing::Log);
  // A model without a WAN state command counts as Other, so the step ends with not1 without
  // opening the gateway.
  if (!query || query->empty()) return WanState::Other;
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) {
    Log("The gateway does not answer");
    return WanState::Other;
  }
  Log(*query);
  const SentLines sent =
      SendModelCommand(console, "CH_INTERNET", "CH_WAN_STATUS", {},
                       {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  // Markers lists the model's STATUS_0 to STATUS_6 strings in order, so the matched index is the
  // state number, and -1 means words the list does not name.
  const gatewaywan::ReportedState reported = gatewaywan::StateOf(sent.lastReply, Markers());
  setup.GatewayWanState = reported.words;
  setup.GatewayWanStateNumber = reported.number;
  if (!reported.words.empty())
    Log("The gateway reports \"" + reported.words + "\"" +
        (reported.number < 0 ? ", a state the model's list does not name" : ""));
  // Up is checked before SameSubnet, so a reply that shows both markers counts as Up.
  if (ReplyShows(sent.lastReply, "CH_INTERNET", "STATUS_1")) return WanState::Up;
  if (ReplyShows(sent.lastReply, "CH_INTERNET", "STATUS_6")) return WanState::SameSubnet;
  return WanState::Other;
}

// Position i holds STATUS_i, or an empty string where the model has none, so the positions match
// the state numbers.
std::vector<std::string> TVOG_SA_CHECK_WAN_STATUS::Markers() const {
  std::vector<std::string> markers;
  for (int state = 0; state <= gatewaywan::kLastState; ++state)
    markers.push_back(
        ModelCommand("CH_INTERNET", "STATUS_" + std::to_string(state)).value_or(std::string()));
  return markers;
}

std::optional<std::string> TVOG_SA_CHECK_WAN_STATUS::MoveLan(bool& freeSubnetFound) {
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) {
    Log("The gateway does not answer: its LAN subnet stays");
    return std::nullopt;
  }
  // The search starts from the device's current IP. Each refused subnet advances to the next one
  // on the same session, up to kMaxTries.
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
    const SentLines sent = SendLines(console, {gatewaymode::LanAddressLine(address)},
                                     {.timeOutMs = gatewayconsole::kLineTimeOutMs});
    if (sent.end == SentLines::End::Stopped) return std::nullopt;
    // Any reply without the same-subnet refusal counts as the address taken, an empty reply
    // included, because the gateway may drop the session on the change.
    if (sent.lastReply.find(gatewaymode::kSameSubnetRefusal) == std::string::npos) {
      if (sent.lastReply.empty()) Log("The gateway did not answer the new LAN address");
      return address;
    }
  }
  Log("The gateway refused " + std::to_string(kMaxTries) + " LAN subnets");
  freeSubnetFound = false;
  return std::nullopt;
}

// Logs the reason when one is given, then shows and logs the kNoFreeSubnet text; the outcome is
// not1 like any other WAN failure.
StepResult TVOG_SA_CHECK_WAN_STATUS::NoFreeSubnet(const std::string& why) {
  if (!why.empty()) Log(why);
  const QString text = Services().addedText(addedtexts::kNoFreeSubnet);
  Log(text.toStdString());
  ShowMessage(Services(), text);
  return StepResult::Outcome("not1");
}
