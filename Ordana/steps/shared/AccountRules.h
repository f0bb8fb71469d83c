#pragma once
// The rules an Internet account meets on its way to a console line, shared by the pages that take
// the account and the set-ups that write it, so that a page refuses exactly what its set-up would:
// the VPN server (an IPv4 address or a plain host name), the login and the password (no blank and
// no control character: every family's line takes each as one blank-separated word, so a blank
// would shift the values after it and a line end would type a line of its own). Server and login
// are taken with the blanks at either end dropped, as typed text often carries them.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct StepServices;

namespace accountrules {

// The text without the blanks, tabs and line ends at either end.
std::string Trimmed(std::string_view text);

// Where server first breaks the set-ups' server rule (letters a-z/A-Z, digits, "-" and ".", no
// "-" first, at most 253 characters; an IPv4 address is such a name): the index of the first
// character refused, nullopt when the server fits. An empty server fits here: whether one is
// needed is the caller's rule.
std::optional<std::size_t> ServerBreak(std::string_view server);
bool ServerFits(std::string_view server);
// A host name: labels of letters, digits and "-" joined by ".", none empty, longer than 63 or
// with "-" at either end, at most 253 characters in all, and not digits and dots alone (what
// looks like an address is judged as one).
bool IsHostName(std::string_view text);
// Whether server names a host a device can reach: a dotted IPv4 address of a host (not 0.x.x.x,
// loopback, multicast or reserved, 224 on), or a host name (IsHostName).
bool IsHostOrAddress(std::string_view server);
// The server of a PPTP or L2TP connection as the set-ups that write its line take it: given,
// fitting the server rule, and a host's address or name (IsHostOrAddress). The pages that take the
// server hold NEXT back for any other.
bool TunnelServerFits(std::string_view server);
// Throws CommandValueError ("the VPN server "<server>" is no address or host name") unless
// TunnelServerFits(server).
void CheckTunnelServer(const std::string& server);

// The index of the first character of a login or password that no console line can carry as
// one word (a blank or a control character), nullopt when it can.
std::optional<std::size_t> WordBreak(std::string_view value);

// Throws CommandValueError when value (what: "login", "password" ...) holds a character WordBreak
// finds. The message names what and the kind of character, never the value.
void CheckWord(const std::string& what, std::string_view value);

// The account of a connection that logs in (PPPoE, PPTP, L2TP, 802.1X) is given whole: a login
// (without the blanks at either end) and a password, neither empty; the provider's side refuses
// a login without them. Which is missing first ("login", "password"), nullopt when both are given.
// The account pages hold NEXT back by it, and the set-ups write no such account.
std::optional<std::string> MissingAccountValue(std::string_view login, std::string_view password);
// Throws CommandValueError ("the <what> is empty: ...") where MissingAccountValue finds one.
void CheckAccountGiven(std::string_view login, std::string_view password);

// Whether the text holds a letter outside the Latin alphabet (a password typed with a Russian
// keyboard layout, say).
bool HoldsNonLatinLetter(const QString& text);

// The page's note for a refused value of the field whose caption is the language text of
// captionKey ("laLOGIN" ...): which character the device cannot take (a blank, a control
// character, or the character itself for a server; for a server of fitting characters that is no
// host's address or name, that). Empty when the value is taken (an empty server included).
QString WordNote(const StepServices& services, const QString& captionKey, const QString& value);
QString ServerNote(const StepServices& services, const QString& captionKey, const QString& value);
// The same for a value that is the last word of its line (a PPPoE service name): only a control
// character is refused.
QString ControlNote(const StepServices& services, const QString& captionKey, const QString& value);
// The same for a field named by field, the text its caption shows (a caption of the page's own,
// which some operators retitle).
QString ControlNoteOf(const StepServices& services, const QString& field, const QString& value);
// The page's note for a value the set-up cannot go without (MissingAccountValue) that is left
// empty: the field whose caption is the language text of captionKey, or the field named by field.
QString MissingNote(const StepServices& services, const QString& captionKey);
QString MissingNoteOf(const StepServices& services, const QString& field);

}  // namespace accountrules
