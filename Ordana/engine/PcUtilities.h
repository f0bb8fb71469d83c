#pragma once
// Small functions about the PC that pages and step actions call: starting
// programs, opening web addresses, the time zone, defaults for a new Wi-Fi
// network, firmware folders, netmasks and IPv4 text helpers. None keeps state.

#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The PC's offset from UTC in whole hours (standard time; daylight saving is not applied).
int UtcOffsetHours();

// Starts a program with an argument vector (never through a shell) and waits
// for its end: 0 when it ran, -1 when it could not be started.
int RunAndWait(const std::vector<std::string>& argv);
// The same, giving the program's exit code (-1 when it could not be started or was killed).
int RunForExitCode(const std::vector<std::string>& argv);
// The same with input as the program's standard input (a secret never goes into its arguments),
// ended early when stop says so (asked while it runs): 0 when it ran to its end, -1 when it could
// not be started, -2 when it was stopped, killed or ran over the bound.
int RunAndWaitWithInput(const std::vector<std::string>& argv, const std::string& input,
                        const std::function<bool()>& stop);
// The same for a command line, split into arguments at blanks with double quotes grouping.
int RunAndWait(const std::string& commandLine);
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Opens a web address in the user's browser, or a mail address in the user's mail program
// (xdg-open, never a shell). Only what UrlToOpen accepts is opened; anything else is logged and
// false, as is an opener that cannot start.
bool ShellStart(const QString& target);
// The address ShellStart hands on: an http or https address with a host, or "mailto:" and one
// mail address (exactly one "@" with text on both sides, no blank or control character), built
// as a mailto URL by its parts so that nothing in it reads as a header or a second recipient.
// An empty URL for anything else (file:, javascript:, a bare word).
QUrl UrlToOpen(const QString& target);

// "orvek-" + three digits + "-" + three lower-case letters, from a secure random source.
QString MakeDefaultWlanKey();
// "Orvek-" + four digits.
QString MakeDefaultSsid();
QString RandomDigits3();
QString RandomDigits4();
QString RandomLetters3();

// Whether one of the firmware folders FWN_1, FWN_2, FWN_12, FWN_16, FWN_15 exists in the program
// folder.
bool FirmwareFoldersPresent(const QString& programDir);

// The PC's own IPv4 address on its way to a device at that address, as the PC's routing picks
// it (a datagram socket is connected there; nothing is sent). Empty for a text that is no dotted
// address or when the PC has no way there.
std::string PcAddressToward(const std::string& address);

// One of the 32 contiguous IPv4 masks written exactly in dotted form.
bool IsValidNetmask(const std::string& mask);
// The class-based mask of an address; mask stays as it was for an empty address
// or one from 224 on. Throws std::invalid_argument for a first part that is no number.
void DefaultNetmask(const std::string& ip, std::string& mask);
// 32 binary digits without the leading zero bytes.
std::string IntToBinText(uint32_t value);
namespace platform::win {
class Registry;
}
namespace platform::desktop {
struct AccountProxies;
}

// The user's geographic location as a Windows nation number (GEOID): the setting
// GeoNation of the wizard state when set, else the value Nation of the current user's key
// "Control Panel\International\Geo" when it holds a number, else the territory of the
// user's locale; 0 when none of them names a known country.
int GetGeoNation(platform::win::Registry& registry);
// The nation number of a locale name's territory ("ru_RU.UTF-8" gives Russia, 203); 0 for a
// name without a territory or with one the wizard's data does not know.
int GeoNationOfLocale(const std::string& locale);
// The locale that names the user's messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string MessagesLocale();
// Switches the desktop's proxy settings to a direct connection: for the account running the
// wizard GNOME's proxy mode (GSettings, given at most bound to answer) and KDE's kioslaverc where
// it exists; for the desktop user who started the wizard as root through sudo or pkexec the same,
// GNOME's written as that user over that user's session bus; with allUsers also the kioslaverc
// of every other local account the wizard may write (the accounts of the password file named by
// ROUTELYNX_PASSWD, else /etc/passwd). Every value found is logged. False when an account reached
// has no such setting or one could not be switched (the others are still switched). The desktop
// user's outcome (the invoking user's, else the running account's) comes first in accounts when
// given.
bool SetDirectInternetSettings(bool allUsers,
                               std::vector<platform::desktop::AccountProxies>* accounts = nullptr,
                               std::chrono::milliseconds bound = std::chrono::seconds(5));

// The address with its last number plus one (not limited to 255); unchanged
// when the last part is no number.
void NextIP(const std::string& ip, std::string& next);
// Whether the first three numbers of two addresses are the same texts.
bool SameNet24(const std::string& a, const std::string& b);
