#pragma once
// What the Wi-Fi set-ups write besides the device: the console line that carries a network's
// security, the summary the result pages show (WLAN_SEC_0..4) and the five parameter lines of
// the Wi-Fi settings text file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TSetup;
struct StepServices;

namespace wifisummary {

// The key of the WLAN_COM1 console line for a network's security code and key: WLAN_SEC_NO,
// WLAN_SEC_WEP64 (a WEP key of 5 characters or 10 digits, wifikeys::IsWep64Key), WLAN_SEC_WEP128,
// WLAN_SEC_WPA (WPA, WPA-PSK) or WLAN_SEC_WPA2 (WPA2, WPA2-PSK); empty for any other code, which
// has no line.
std::string SecurityLineKey(uint8_t security, const std::string& key);

// The value of the WLAN_COM1/WLAN_BAND line's <BAND> for a network's band code: "b", "g" or "bg"
// for 0, 1 and 2; empty for any other band.
const char* BandValue(uint8_t band);

// The security code of a network of another kind: the router has no security line for it, and
// the user, not the survey, names the network and its kind.
inline constexpr uint8_t kOtherSecurity = 6;

// The summary of a network, texts as the result pages and the settings file show them.
struct Summary {
  std::string ssid, auth, cipher, key, keyIndex;
};
// The summary for a security code (0 none, 1 WEP, 2 WPA, 3 WPA2, 4 WPA-PSK, 5 WPA2-PSK, 6 other:
// every field "-"); nothing for an unknown code. `text` gives the language text of a key.
std::optional<Summary> SummaryOf(uint8_t security, const std::string& ssid, const std::string& key,
                                 const std::function<std::string(const char*)>& text);
// The security code that the device's own security mode (0 WPA2, 1 WPA, 2 WEP, 3 open) sets up.
std::optional<uint8_t> SecurityOfOwnMode(int mode);

// Puts the summary into the wizard state's WLAN_SEC_0..4 fields.
void Fill(TSetup& state, const Summary& summary);
// The five parameter lines of the settings file from those fields, each ended by CR LF.
std::string ParameterLines(const TSetup& state,
                           const std::function<std::string(const char*)>& text);
// Whether the page's box that saves the settings file starts ticked: as the wizard state asks, and
// only where the folder it saves to (the desktop by default) exists, so that a PC without that
// folder is not offered a file that will not be written.
bool SaveBoxStartsTicked(const TSetup& state);
// Writes text as the Wi-Fi settings file when the user ticked its box, and notes its path for the
// result page (WlanFileWritten, else empty). The device has its settings already: a file that
// cannot be written (no folder, or one that takes no file) is logged and kept in WlanFileFailed
// for the result page, nothing more.
void WriteSettingsFile(TSetup& state, const std::string& text,
                       const std::function<void(const std::string&)>& log);
// Writes the parameter lines as the Wi-Fi settings file by WriteSettingsFile.
void SaveParameterFile(TSetup& state, const std::function<std::string(const char*)>& text,
                       const std::function<void(const std::string&)>& log);

// The clone command's value that takes the router back to its own WAN MAC.
inline constexpr const char* kFactoryCloneMac = "000000000000";
// Whether a set-up's lines hold the clone command back to the router's own MAC (a line ending in
// a blank and twelve zeros).
bool ResetsCloneMac(const std::vector<std::string>& lines);
// The router took that line: the result page names its own MAC as the WAN port's, and the MAC it
// clones now is none.
void NoteFactoryCloneMac(TSetup& state);

// A step's summary of a network into its wizard state, in the language of its services; nothing
// for an unknown security code.
void FillSummary(const StepServices& services, uint8_t security, const std::string& ssid,
                 const std::string& key);
// SaveParameterFile for a step: its wizard state, its language, its log.
void SaveParameterFile(const StepServices& services);

}  // namespace wifisummary
