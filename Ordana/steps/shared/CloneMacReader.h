#pragma once
// The WAN MAC a router clones, read over its console: the model's WAN_CLONE command followed by
// " ?", sent twice (the first answer of some firmware is stale), and the text after the model's
// WAN_CLONE_ANSWER label in the second reply. Every step that asks the device reads the answer
// here, by one rule: a value is a MAC written as twelve hexadecimal digits, bare or in the usual
// groups ("00-1A-2B-3C-4D-5E", "00:1a:2b:3c:4d:5e", "001a.2b3c.4d5e"); anything else on the line
// ("00-1A-2B-3C-4D-5E (cloned)", a cut line, terminal codes) is no value.

#include <functional>
#include <optional>
#include <string>

class BlockingConsole;
struct DeviceContext;

namespace clonemac {

// Twelve zeros once the separators are removed: the router clones no MAC.
bool IsZeroMac(const std::string& mac);

// Whether the text is a MAC of twelve hexadecimal digits, bare, as six pairs joined by "-" or by
// ":", or as three groups of four joined by ".".
bool IsMacText(const std::string& text);

// The clone MAC a reply shows: the text after the first `label`, blanks around it dropped, up to
// the line end, as the device wrote it (zeros included). nullopt when the label is empty or
// missing, the line has no end (a reply cut short) or the text is not a MAC (IsMacText); then
// `whyNot`, when given, says which.
std::optional<std::string> CloneMacValue(const std::string& reply, const std::string& label,
                                         std::string* whyNot = nullptr);

// Asks the connected session for the cloned MAC and reads the second reply by CloneMacValue.
// nullopt when the model has no WAN_CLONE command or the reply holds no MAC; a reply that holds
// none is said in `log`. The replies themselves are logged by the session.
std::optional<std::string> ReadCloneMac(BlockingConsole& session, const DeviceContext& devices,
                                        const std::function<void(const std::string&)>& log);

}  // namespace clonemac
