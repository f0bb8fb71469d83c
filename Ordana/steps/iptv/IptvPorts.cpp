/*
 * These functions map between port codes, router replies and commands, and define the box rule the
 * pages use. Show turns a code into ticks, Clicked keeps ticks to the rule, and Choice turns ticks
 * back into a code.
 */
#include "Ordana/steps/iptv/IptvPorts.h"

namespace iptv {

const std::vector<std::string>& ReplyMarkers() {
  static const std::vector<std::string> markers = {"REPLY_LAN1", "REPLY_LAN2",      "REPLY_LAN3",
                                                   "REPLY_LAN4", "REPLY_HOME_PLUG", "REPLY_MIXED"};
  return markers;
}

uint8_t PortOfSalvantoStatus(const std::string& reply) {
  // "TV port : 3+4" also contains "TV port : 3", so it must be tested first.
  if (reply.find("TV port : 3+4") != std::string::npos) return kMixed;
  for (uint8_t port = 1; port <= 4; ++port)
    if (reply.find("TV port : " + std::to_string(port)) != std::string::npos) return port;
  return kNone;
}

std::string SetupCommand(uint8_t port, bool withHomePlug) {
  // Example: port 5 with withHomePlug false falls through to "DISABLE", and port 6 gives "MIXED"
  // either way.
  if (port >= 1 && port <= 4) return "LAN" + std::to_string(port);
  if (port == kHomePlug && withHomePlug) return "HOME_PLUG";
  if (port == kMixed) return "MIXED";
  return "DISABLE";
}

void PortBoxes::Clicked(int box, bool ticked) {
  Set(box, ticked);
  if (!ticked) return;
  for (int other = 0; other < count_; ++other) {
    if (other == box) continue;
    // With four boxes the third and fourth may go together.
    if (count_ == 4 && box >= 2 && other >= 2) continue;
    Set(other, false);
  }
}

void PortBoxes::Show(uint8_t port, bool fifthOnFourth) {
  ticked_ = {};
  Set(0, port == 1);
  Set(1, port == 2);
  if (count_ < 4) return;
  Set(2, port == 3 || port == kMixed);
  Set(3, port == 4 || port == kMixed || (fifthOnFourth && port == kHomePlug));
}

uint8_t PortBoxes::Choice(bool fourthIsFifth) const {
  if (Ticked(0)) return 1;
  if (Ticked(1)) return 2;
  if (count_ < 4) return kNone;
  // Both of the last two ticked give 6, so this test comes before either one alone.
  if (Ticked(2) && Ticked(3)) return kMixed;
  if (Ticked(2)) return 3;
  if (Ticked(3)) return fourthIsFifth ? kHomePlug : 4;
  return kNone;
}

}  // namespace iptv
