/*
 * Cuts route values out of device reply texts and makes addresses from them. Labelled values and
 * gateways are taken by string search, while networks and the address test go through
 * platform::net::Ipv4Address. Every helper returns empty or nullopt rather than a partial value.
 */
#include "Ordana/steps/routes/RouteText.h"

#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/Ipv4Address.h"

namespace routes {

namespace {

constexpr const char* kBlanks = " \t";

}  // namespace

std::string ExtractLabelledValue(const std::string& reply, const std::string& label) {
  if (label.empty()) return {};
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return {};
  const std::size_t from = at + label.size();
  const std::size_t comma = reply.find(',', from);
  if (comma == std::string::npos) return {};
  return replytext::Trimmed(reply.substr(from, comma - from), replytext::kBlanks);
}

std::string ParseLastRouteLine(const std::string& reply) {
  return wan::LastRouteLine(reply).gateway;
}

ListedGate GateOfListing(const std::string& listing) {
  if (listing.empty()) return {std::nullopt, "No route listing: the gateway stays as it was"};
  const std::string gate = ParseLastRouteLine(listing);
  if (IsAddress(gate)) return {gate, {}};
  return {std::nullopt, "The route listing's last line names no gateway address (\"" + gate +
                            "\"): the gateway stays as it was"};
}

std::string NetworkAddress(const std::string& address, const std::string& mask) {
  using platform::net::Ipv4Address;
  const std::optional<Ipv4Address> a = Ipv4Address::Parse(address);
  const std::optional<Ipv4Address> m = Ipv4Address::Parse(mask);
  if (!a || !m) return {};
  return (*a & *m).ToString();
}

std::string DeriveGate(const std::string& value) {
  if (value.find("0.0.0.0") != std::string::npos) return {};
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const std::string network = value.substr(first);
  const std::size_t dot = network.rfind('.');
  if (dot == std::string::npos) return {};
  return network.substr(0, dot + 1) + "1";
}

bool RepeatsAnEntry(const std::vector<std::unique_ptr<TSRoute>>& list, const TSRoute& route) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The index is skipped only for an edited route; a new route is compared with every entry.
    if (route.Edited && static_cast<int32_t>(i) == route.Index) continue;
    // Null entries never count as a repeat.
    if (list[i] && list[i]->Net == route.Net && list[i]->Bits == route.Bits) return true;
  }
  return false;
}

bool IsAddress(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

bool IsDeviceLan(const std::string& address) {
  // Any text that contains "192.168.1." counts, wherever it appears.
  return address.find("192.168.1.") != std::string::npos;
}

}  // namespace routes
