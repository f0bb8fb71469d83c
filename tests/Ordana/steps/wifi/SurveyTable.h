#pragma once
// Survey tables as a router prints them, for the survey tests and the benchmark: a header ending
// with "Signal", a 44-character underline, and one row per network in fixed-width columns, every
// line ended by CR LF.

#include <string>
#include <vector>

namespace surveytest {

struct Network {
  std::string name;
  std::string mac = "00:11:22:33:44:55";
  std::string channel = "6";
  std::string band = "(B+G)";
  std::string mode = "AP";
  std::string security = "WPA2-PSK";
  std::string signal = "70";
};

inline std::string Column(const std::string& text, std::size_t width) {
  return text + std::string(text.size() < width ? width - text.size() : 1, ' ');
}

inline std::string Header() {
  return Column("#", 4) + Column("SSID", 34) + Column("BSSID", 19) + Column("Ch", 4) +
         Column("Band", 7) + Column("Mode", 8) + Column("Security", 18) + "Signal\r\n" +
         std::string(44, '=') + "\r\n";
}

inline std::string Row(int number, const Network& n) {
  return Column(std::to_string(number), 4) + Column(n.name, 34) + Column(n.mac, 19) +
         Column(n.channel, 4) + Column(n.band, 7) + Column(n.mode, 8) + Column(n.security, 18) +
         n.signal + "\r\n";
}

// The whole reply: the command's first line, the table, and the closing line of the router.
inline std::string Table(const std::vector<Network>& networks) {
  std::string text = "Wireless site survey\r\n" + Header();
  int number = 0;
  for (const Network& n : networks) text += Row(++number, n);
  return text;
}

}  // namespace surveytest
