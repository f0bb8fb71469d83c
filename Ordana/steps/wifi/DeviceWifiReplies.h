#pragma once
// Readers of what a device's console says about its own Wi-Fi network: the status reply of the
// SALVANTO line, the "wcfg" replies of the VRX models, and the channel survey with the device's
// recommended channel. Each takes the whole reply text and never throws; a missing label leaves
// its value empty, a value of blanks only reads as empty.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"

namespace devicewifi {

// Security modes as the wizard state keeps them (TSetup::WlanSecurity).
inline constexpr int kWpa2 = 0, kWpa = 1, kWep = 2, kOpen = 3, kOff = 4;

// What the device says about its network.
struct WifiRead {
  bool wirelessOn = false;
  bool radioOn = true;
  std::string name;
  int mode = kOff;
  std::string key;
};

// The SALVANTO status reply (WLAN/STATUS): "Wireless : Off", "Radio    : On", "SSID :",
// "Security: ...", and the key behind "ASCII key :" (WPA modes) or "1 ASCII :" (WEP).
WifiRead ReadStatusReply(const std::string& reply);

// "wlan scan" on a wcfg console: the wireless side is on when the scan runs.
bool WcfgWirelessOn(const std::string& reply);
// "wcfg ssid display": the name behind "SSID01" and one character, up to the next blank.
std::string WcfgSsid(const std::string& reply);
// "wcfg sec 1 show": the mode (off when no label is found; of several, the last one tested wins,
// WEP last) and the key of a WPA or WEP network. Only mode and key are filled.
WifiRead WcfgSecurity(const std::string& reply);

// Every value the reply shows behind a key or password label, whether or not the mode reads it,
// for the log to cut: the labels and their rule are the log's own (SecretValues: any letter
// case, ":" or "=" with or without blanks, "Pre-Shared Key", "WPA Passphrase", "Key1", "1 ASCII"),
// one value per line, values shorter than a WEP key (5 characters) left out.
std::vector<std::string> KeysShown(const std::string& reply);

// The channel of "Recommend Channel: N"; 13 (no recommendation) when the label is missing or
// carries no number.
int RecommendedChannel(const std::string& reply);
// Whether the recommendation is one the device can be set to (1 to 11).
bool IsUsableRecommendation(int channel);

// The rows of the survey table below its "------------------" rule: each row holding "%" gives a
// network numbered from 1, with the channel and signal read from the 13 characters before the
// row's "%" (a channel that is no number reads 13, a signal 0). nullopt when the reply holds no
// table. One pass over the reply.
std::optional<std::vector<TWLAN>> ParseSurvey(const std::string& reply);

}  // namespace devicewifi
