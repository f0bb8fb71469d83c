#pragma once
// The rules of the gateway's mode, codec and console steps that need no console: the codec order
// the gateway is given, what its replies say, the next LAN subnet tried when the provider's WAN
// address falls inside the LAN, and whether the final menu stands after a change of provider.

#include <array>
#include <optional>
#include <string>

namespace gatewaymode {

// The codec choice of the wizard state: G.729 first, or G.711 first.
inline constexpr int kG729First = 0;
inline constexpr int kG711First = 2;

// The RTP payload types of the gateway's primary, second and third codec for the choice and the
// chosen SIP provider's name: G.729 (18) first unless G.711 first was chosen; then A-law (8)
// before mu-law (0), except that the provider that asks for it gets G.729 second.
std::array<int, 3> CodecOrder(int codecChoice, const std::string& providerName);
// The choice the gateway's codec listing shows: G.729 first when its primary codec is G.729.
int CodecChoiceOfReply(const std::string& reply);
// The choice a provider fixes without asking the gateway; none for any other provider.
std::optional<int> ProviderCodecChoice(const std::string& providerName);

// The query of the last of the policy slots the dial-rule writer fills, and whether its reply
// shows the dial rules written: an active slot whose candidate number is one the rule writer
// leaves there.
inline constexpr const char* kLastPolicyQuery = "voice config outcallpolicy disp 18";
bool DialRulesShown(const std::string& reply);
// Whether the gateway's mode listing says it is a bridge.
bool BridgeModeShown(const std::string& reply);
// The query of the gateway's console idle time.
inline constexpr const char* kIdleTimeQuery = "sys stdio";
// Whether the reply to kIdleTimeQuery shows six minutes already, in minutes or in seconds.
bool IdleTimeSet(const std::string& reply);

// The first address of the next /24 subnet: the third number raised by one, the others kept.
// None when the address is no dotted IPv4 address or the next third number would be above 254,
// where no further subnet is tried.
std::optional<std::string> NextSubnet(const std::string& address);
// The line that moves the gateway's LAN to the address (a /24 subnet), and the gateway's refusal
// of a subnet its WAN is in.
std::string LanAddressLine(const std::string& address);
inline constexpr const char* kSameSubnetRefusal = "WAN must not be on same subnet as LAN.";

// The outcome of the final-menu check, One or All. Under the step names that check a change of
// provider, a provider whose two dial codes both differ from the stored ones asks for the whole
// set-up again (clearFinalMenu).
struct TypeMasterVerdict {
  std::string outcome;
  bool clearFinalMenu = false;
};
struct DialCodes {
  std::string p8, p;
};
TypeMasterVerdict TypeMaster(const std::string& stepName, bool finalMenu, const DialCodes& provider,
                             const DialCodes& stored);

}  // namespace gatewaymode
