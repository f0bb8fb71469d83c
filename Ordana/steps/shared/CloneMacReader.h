#pragma once
// The WAN MAC a router clones, read over its console: the model's WAN_CLONE command followed by
// " ?", sent twice (the first answer of some firmware is stale), and the text after the model's
// WAN_CLONE_ANSWER label in the second reply.

#include <optional>
#include <string>

class BlockingConsole;
struct DeviceContext;

namespace clonemac {

// The text after the first `label` in `reply`, leading blanks dropped, up to the line end;
// nullopt when the label is empty or missing, or the value holds a control character.
std::optional<std::string> MacInReply(const std::string& reply, const std::string& label);

// Twelve zeros once dashes and colons are removed: the router clones no MAC.
bool IsZeroMac(const std::string& mac);

// The clone MAC a reply shows: MacInReply's text with blanks at its end dropped; nullopt also when
// nothing but blanks follows the label or the line has no end (a reply cut short).
std::optional<std::string> CloneMacValue(const std::string& reply, const std::string& label);

// Asks the connected session for the cloned MAC as the device shows it, zeros included; nullopt
// when the model has no WAN_CLONE command or the reply holds no value (CloneMacValue).
std::optional<std::string> ReadCloneMacValue(BlockingConsole& session,
                                             const DeviceContext& devices);

// Asks the connected session for the cloned MAC; empty when the model has no WAN_CLONE command,
// the reply holds no MAC or the MAC is all zeros. The replies are logged by the session.
std::string ReadCloneMac(BlockingConsole& session, const DeviceContext& devices);

}  // namespace clonemac
