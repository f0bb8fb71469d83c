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

// The networks of the survey table in its order. Names come from the air: a row whose name holds
// a control byte (a tab, ESC, a line end...) is left out and the table goes on; so is a row that
// a line end in its name cut in two, from its first line (running number and blank) to the first
// later one that ends as a row does (MAC to signal), within a row's length. The table ends at an
// empty line, a line without a blank, an overlong line and a line that is no row and no start of
// one within that length; the networks before it are kept. A reply without the "Signal" header
// holds none. A column that is no whole number reads 0. Time and memory grow linearly with the
// reply.
std::vector<TWLAN> ParseSurveyTable(std::string_view reply, AdHoc adHoc);

// The security word of a row: 4 for any word holding "WPA-PSK" as written; otherwise the word
// in upper case: "WPA/WPA2", "WPA2/WPA" and "WPA" 2, "WEP" 1, "NO" 0, "WPA2" 3, "WPA2-PSK" 5;
// anything else 6.
uint8_t SecurityFromWord(const std::string& word);

// The networks as the list pages show them: the records themselves, strongest first (a later
// entry moves up only when its signal is strictly higher), then each name (compared in upper
// case) only at its first place.
std::vector<const TWLAN*> SurveyView(const std::vector<TWLAN>& networks);

// The names of the tariff's text, each written in double quotes ("ExampleNet", "Cafe"): the text
// between each opening quote and the next one, in order; an empty pair names nothing, and an
// opening quote without its closing one is left out.
std::vector<std::string> QuotedNames(std::string_view text);

// The networks of the view whose name is one of the tariff's quoted names, whole and as written,
// in the view's order. None for a text without names.
std::vector<const TWLAN*> ExpectedNetworks(const std::vector<TWLAN>& networks,
                                           const std::string& expectedNames);

// How the choice page lists a network: its name and signal level.
std::string ChoiceItem(const TWLAN& network);
// The choice list as the wizard state keeps it: each item followed by ",".
std::string ChoiceText(const std::vector<const TWLAN*>& networks);

}  // namespace wifi
