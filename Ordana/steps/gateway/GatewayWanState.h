#pragma once
// The WAN state a VoIP gateway reports ("wan status"), read from its reply by the markers of its
// model (CH_INTERNET/STATUS_0 ... STATUS_6): 0 idle, 1 connected, 2 no server, 3 login refused,
// 4 no answer, 5 connecting, 6 its WAN address inside its LAN's subnet.

#include <string>
#include <vector>

namespace gatewaywan {

inline constexpr int kLastState = 6;

// A state as the gateway put it, and its number in the model's list; -1 for a state the list does
// not name (words empty when the reply showed no state at all).
struct ReportedState {
  int number = -1;
  std::string words;
  bool operator==(const ReportedState&) const = default;
};

// The state the reply shows: the first marker (in the list's order) it holds, with its number.
// Without one, a line of the reply that starts as the markers do (their common beginning up to its
// last colon, "WAN state:") is a state the list does not know: that line, blanks trimmed, with no
// number. An empty marker never matches.
ReportedState StateOf(const std::string& reply, const std::vector<std::string>& markers);

}  // namespace gatewaywan
