#pragma once
// What the device set-up (TSADeviceSetup) reads and builds around its lines: the console's old
// channel nodes (which to clear, and the lines that clear one), the line of a reply that says the
// device refused a line, and why a list ended the set-up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"

class TComList;
class TPVC;
class TSetup;
class TXMLProvider;
struct PortMappingInput;

namespace devicesetup {

// The answer of the sample models to a line they do not take, for models whose table names none.
inline constexpr const char* kDefaultRefusal = "Invalid command";
// The console's channel nodes the set-up passes over.
inline constexpr int kNodes = 8;

// The NODE_DISABLE command of the model by key; empty when it lacks it.
using NodeCommand = std::function<std::string(const char* key)>;

// The old channel nodes: each shown, and one that shows no VPI/VCI of its own cleared and moved
// to a dummy VPI and VCI, one more for each node cleared.
class NodePass {
 public:
  NodePass(NodeCommand command, std::string inUseMark);
  std::vector<std::string> ShowLines(int node) const;
  // The lines that clear the node; none when its display shows the node in use.
  std::vector<std::string> ClearLines(int node, const std::string& display);

 private:
  NodeCommand command_;
  std::string inUseMark_;
  int vpi_ = 240;
  int vci_ = 65000;
};

// The reply line that holds the refusal, trimmed.
std::string RefusalLine(const std::string& reply, const std::string& refusal);

using LogLine = std::function<void(const std::string&)>;
using ReplyHandler = std::function<void(const std::string& line, const std::string& reply)>;

// The replies' handler that keeps a line the device refused (its reply holds the refusal text,
// kDefaultRefusal where the model names none): logged, and kept cut of secrets for the result
// page.
ReplyHandler RefusalKeeper(std::string refusal, TSetup& state, LogLine log);

// Why a list that did not complete ended the set-up (no answer to three lines in a row, or a
// line not taken on its resend); empty for a complete or stopped list.
std::string EndReason(const consolelines::SentLines& sent);

// Logs that a stop ended the set-up with what the device has; the empty outcome.
std::string Halted(const LogLine& log);

// The outcome when a list ended the run early, the session closed where the device failed
// (empty on a stop); none when it went through.
std::optional<std::string> Ended(BlockingConsole& console, const consolelines::SentLines& sent,
                                 const LogLine& log);

// The port-mapping input of the tariff's groups and channels.
PortMappingInput PortMappingOf(
    const TXMLProvider& providers, const TSetup& state,
    std::function<std::string(const std::string& section, const std::string& key)> command);

// A network of the router's own LAN, which a fixed WAN address must keep out of: the router would
// hold one network on both sides.
struct LanNetwork {
  std::string network;  // the network's own address
  unsigned prefix = 24;
  // "192.168.1.0/24"
  std::string Text() const;
  bool operator==(const LanNetwork&) const = default;
};
// The router's LAN networks: that of the address the wizard reaches it at and that of the LAN
// address its channels name (TSetup::LanIp), each with the LAN mask (TSetup::LanMask;
// 255.255.255.0 where that is no contiguous mask). An address that is no dotted IPv4 address
// names none.
std::vector<LanNetwork> RouterLans(const TSetup& state);
// The network of lans that holds address; none when none does or address is no dotted address.
std::optional<LanNetwork> LanHolding(const std::string& address,
                                     const std::vector<LanNetwork>& lans);

// Why the set-up must not send the channel's fixed WAN address, by the rule of the address pages
// (wan::StaticWanFaultOf): its address and mask where its WAN_IP_STATIC is set, and its gateway
// where it is ENET ENCAP; then the address outside every network of lans. nullopt when the set-up
// sends it (or sends none). Throws ConversionError for a WAN_IP_STATIC that is no flag.
std::optional<std::string> FixedAddressRefused(const TPVC& channel,
                                               const std::vector<LanNetwork>& lans = {});
// Throws CommandValueError with the first channel FixedAddressRefused refuses.
void CheckFixedAddresses(const std::vector<std::unique_ptr<TPVC>>& channels,
                         const std::vector<LanNetwork>& lans);

// The set-up script and the port-mapping lines, built before the device is touched (the builds
// read the wizard's state, the channels and the model's commands, nothing the device answers);
// none when a value cannot go into its line (a fixed address among them, CheckFixedAddresses over
// the router's LAN networks), logged with that nothing was written.
struct SetupLines {
  std::vector<std::string> script, portMapping;
};
std::optional<SetupLines> BuildLines(
    TComList& commands, const TXMLProvider& providers, const TSetup& state,
    const std::function<std::string(const std::string& section, const std::string& key)>& command,
    const LogLine& log);

// The fixed WAN addresses of the routed channels, each as "address/mask", in the channels' order:
// what the set-up script wrote in place of an address from the provider.
std::vector<std::string> FixedWanAddresses(const std::vector<std::unique_ptr<TPVC>>& channels);
// Whether a bridged channel of the tariff wants the LAN DHCP server off.
bool BridgeWithoutDhcp(const std::vector<std::unique_ptr<TPVC>>& channels);

}  // namespace devicesetup
