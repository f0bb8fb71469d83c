/*
 * Answers the gateway's mode and codec questions from plain text and numbers. It gives codec
 * orders as RTP payload types, reads what console replies show, finds the next LAN subnet to try,
 * and gives the final-menu verdict. Each function depends only on its arguments.
 */
#include "Ordana/steps/gateway/GatewayMode.h"

#include "Platform/net/Ipv4Address.h"

namespace gatewaymode {

namespace {

constexpr int kG729 = 18, kG711ALaw = 8, kG711MuLaw = 0;
constexpr int kHighestThirdNumber = 254;
// The provider whose calls go G.711 A-law first and G.729 second.
constexpr const char* kG729SecondProvider = "Манго Телеком";

bool Holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::array<int, 3> CodecOrder(int codecChoice, const std::string& providerName) {
  // Any choice but kG711First, including kG729First and unknown numbers, gives 18, 8, 0.
  if (codecChoice != kG711First) return {kG729, kG711ALaw, kG711MuLaw};
  // The one provider matched by exact name gets 8, 18, 0; every other provider gets 8, 0, 18.
  if (providerName == kG729SecondProvider) return {kG711ALaw, kG729, kG711MuLaw};
  return {kG711ALaw, kG711MuLaw, kG729};
}

int CodecChoiceOfReply(const std::string& reply) {
  // Any reply without the G.729 primary line, an empty one included, reads as G.711 first.
  return Holds(reply, "Primary Compress Type :G_729") ? kG729First : kG711First;
}

std::optional<int> ProviderCodecChoice(const std::string& providerName) {
  if (providerName == "Гравител") return kG711First;
  if (providerName == "МТТ") return kG729First;
  return std::nullopt;
}

bool DialRulesShown(const std::string& reply) {
  // The active flag and at least one of the three candidate-number forms must both appear.
  return Holds(reply, "flags: active") &&
         (Holds(reply, "CandidateNumber: <") || Holds(reply, "CandidateNumber: *") ||
          Holds(reply, "CandidateNumber: 0"));
}

bool BridgeModeShown(const std::string& reply) { return Holds(reply, "Device Mode: bridge"); }

bool IdleTimeSet(const std::string& reply) {
  return Holds(reply, "6 minutes") || Holds(reply, "360 seconds");
}

std::optional<std::string> NextSubnet(const std::string& address) {
  const std::optional<platform::net::Ipv4Address> parsed =
      platform::net::Ipv4Address::Parse(address);
  if (!parsed) return std::nullopt;
  std::array<std::uint8_t, 4> bytes = parsed->Bytes();
  if (bytes[2] >= kHighestThirdNumber) return std::nullopt;
  ++bytes[2];
  return platform::net::Ipv4Address::FromBytes(bytes).ToString();
}

TypeMasterVerdict TypeMaster(const std::string& stepName, bool finalMenu, const DialCodes& provider,
                             const DialCodes& stored) {
  const bool checksProvider =
      stepName == "VOG_SA_CHECK_TYPE_MASTER2" || stepName == "VOG2_SA_CHECK_TYPE_MASTER2";
  // Both codes must differ; a provider changing only one of them falls through to the final-menu
  // rule.
  if (checksProvider && provider.p8 != stored.p8 && provider.p != stored.p) return {"All", true};
  // Without such a change, the final menu decides: One when it stands, All otherwise.
  return {finalMenu ? "One" : "All", false};
}

std::string LanAddressLine(const std::string& address) {
  return "ip lanAddress " + address + " 255.255.255.0";
}

}  // namespace gatewaymode
