#pragma once
// The IPTV port choice of the wizard state (IptvConnector) as the router's commands and the
// pages' check boxes see it:
//   0 none (IPTV mapping off), 1-4 LAN1-LAN4, 5 the HomePlug AV side (VRX718S EE only),
//   6 LAN3 and LAN4 together (on VRX718S EE: LAN3 and the HomePlug AV side).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iptv {

inline constexpr const char* kSection = "IPTV";
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kHomePlug = 5;
inline constexpr uint8_t kMixed = 6;

// The reply markers of the IPTV section in the order they are looked for; the first found in the
// reply gives its port (1 to 6).
const std::vector<std::string>& ReplyMarkers();
// The port a SALVANTO router's status names ("TV port : 3+4" is LAN3 and LAN4, looked for before
// "TV port : 3"); 0 when it names none.
uint8_t PortOfSalvantoStatus(const std::string& reply);
// The IPTV section's set-up command for a port; withHomePlug false: the HomePlug AV side is
// no choice of the model's dialect and 5 disables the mapping.
std::string SetupCommand(uint8_t port, bool withHomePlug);

// The check boxes of a port page and their rule: checking one of the first two unchecks every
// other; checking the third or the fourth unchecks the first two, so those two go together. A
// page of two boxes keeps one checked at most.
class PortBoxes {
 public:
  explicit PortBoxes(int count) : count_(count) {}
  int Count() const { return count_; }
  bool Ticked(int box) const { return ticked_[static_cast<std::size_t>(box)]; }
  void Set(int box, bool ticked) { ticked_[static_cast<std::size_t>(box)] = ticked; }
  // The user ticked or cleared the box.
  void Clicked(int box, bool ticked);

  // The ticks of a stored choice. fifthOnFourth: 5 (the HomePlug AV side) ticks the fourth box;
  // otherwise it ticks nothing.
  void Show(uint8_t port, bool fifthOnFourth);
  // The choice the ticks make; fourthIsFifth: the fourth box alone is 5.
  uint8_t Choice(bool fourthIsFifth) const;

 private:
  int count_;
  std::array<bool, 4> ticked_{};
};

}  // namespace iptv
