#pragma once
// The router's survey of the Wi-Fi networks around it, as the uplink steps read it: the survey
// table of the console parsed into network records, the view the list pages and the tariff's
// network check work on (strongest first, each name once), and the tariff's expected names
// matched against it. Every name comes from the air: these functions only read and compare it.
//
// The survey table, as the router prints it (lines end with CR LF):
//
//   #  SSID                  BSSID              Ch  Band   Mode    Security   Signal
//   ============================================
//   1  ExampleNet            00:11:22:33:44:55  6   (B+G)  AP      WPA2-PSK   70
//   2  Neighbours            00:11:22:33:44:66  11  (G)    Ad hoc  NO         35
//
// The header ends with "Signal"; the underline is 44 "=" with its line end; each row holds the
// running number, the name, the access point's MAC, channel, band, mode, security and signal.

#include <string>
#include <string_view>
#include <vector>

#include "Ordana/engine/TSetup.h"

namespace wifi {

enum class AdHoc { Keep, LeaveOut };

// A row longer than this is no survey row: the table ends before it.
inline constexpr std::size_t kLongestSurveyRow = 1024;

// The networks of the survey table in its order. The table ends at an empty row, a row without
// the MAC column or the signal column (a cut row) and an overlong row; the networks before it
// are kept. A reply without the "Signal" header holds none. A column that is no whole number
// reads 0.
std::vector<TWLAN> ParseSurveyTable(std::string_view reply, AdHoc adHoc);

// The security word of a row: 4 for any word holding "WPA-PSK" as written; otherwise the word
// in upper case: "WPA/WPA2", "WPA2/WPA" and "WPA" 2, "WEP" 1, "NO" 0, "WPA2" 3, "WPA2-PSK" 5;
// anything else 6.
uint8_t SecurityFromWord(const std::string& word);

// The networks as the list pages show them: the records themselves, strongest first (a later
// entry moves up only when its signal is strictly higher), then each name (compared in upper
// case) only at its first place.
std::vector<const TWLAN*> SurveyView(const std::vector<TWLAN>& networks);

// The networks of the view whose name, in double quotes, occurs in the tariff's expected names,
// in the view's order. None for an empty text.
std::vector<const TWLAN*> ExpectedNetworks(const std::vector<TWLAN>& networks,
                                           const std::string& expectedNames);

// How the choice page lists a network: its name and signal level.
std::string ChoiceItem(const TWLAN& network);
// The choice list as the wizard state keeps it: each item followed by ",".
std::string ChoiceText(const std::vector<const TWLAN*>& networks);

}  // namespace wifi
