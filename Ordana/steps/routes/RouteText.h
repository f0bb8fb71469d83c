#pragma once
// The texts of static routes: values read out of device replies, the network address of a typed
// route, the provider gateway derived from a provider-network address, and the comparison of a
// route with the list. Replies that do not hold what is looked for give an empty result, never a
// guess.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TSRoute;

namespace routes {

// The text after the first occurrence of label up to the next ",", without blanks at either
// end; empty when the label does not occur (or is empty) or no "," follows it.
std::string ExtractLabelledValue(const std::string& reply, const std::string& label);

// The gateway column of a route listing's last line: the last line of the reply that ends with
// a carriage return, its first blank-separated field (the destination) dropped, the next field.
// Empty when the reply holds no carriage return or that line has fewer than two fields.
std::string ParseLastRouteLine(const std::string& reply);

// The routes' gateway a route listing names: the gateway column of its last line
// (ParseLastRouteLine) when that is a dotted IPv4 address; otherwise none, with why for the log
// (no listing, or a last line that names no gateway address).
struct ListedGate {
  std::optional<std::string> gate;
  std::string why;
};
ListedGate GateOfListing(const std::string& listing);

// The octet-wise AND of a dotted address and a dotted mask; empty when either is not a dotted
// IPv4 address.
std::string NetworkAddress(const std::string& address, const std::string& mask);

// The provider's gateway for a provider-network address: the .1 address of its network
// (leading blanks dropped, everything after the last "." replaced by "1"). Empty for a value
// holding "0.0.0.0" (no network) or no "." at all.
std::string DeriveGate(const std::string& value);

// Whether route repeats an entry of the list: same address and mask. An edited route is not
// compared with the entry it edits.
bool RepeatsAnEntry(const std::vector<std::unique_ptr<TSRoute>>& list, const TSRoute& route);

// Whether text is a dotted IPv4 address.
bool IsAddress(const std::string& text);

// The device's own LAN, where no route may lead.
bool IsDeviceLan(const std::string& address);

}  // namespace routes
