/*
 * Finds the WAN state in a gateway's reply in two passes. The first looks for the model's markers
 * in list order. Failing that, the second takes any reply line that begins as all the markers
 * begin; StateLineStart works that beginning out once per call, and Trimmed cleans each line
 * before it is compared.
 */
#include "Ordana/steps/gateway/GatewayWanState.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

namespace gatewaywan {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What every marker begins with, up to and with its last colon; empty when the markers share no
// such beginning.
std::string StateLineStart(const std::vector<std::string>& markers) {
  std::string common;
  bool first = true;
  for (const std::string& marker : markers) {
    if (marker.empty()) continue;
    if (first) {
      common = marker;
      first = false;
      continue;
    }
    // Cuts the shared part to where this marker first differs. For example, "WAN state: idle" and
    // "WAN state: up" leave "WAN state: ", and the colon cut below makes that "WAN state:".
    const auto differ = std::mismatch(common.begin(), common.end(), marker.begin(), marker.end());
    common.erase(differ.first, common.end());
  }
  const std::size_t colon = common.rfind(':');
  return colon == std::string::npos ? std::string() : common.substr(0, colon + 1);
}

}  // namespace

ReportedState StateOf(const std::string& reply, const std::vector<std::string>& markers) {
  for (std::size_t number = 0; number < markers.size(); ++number) {
    const std::string& marker = markers[number];
    if (!marker.empty() && reply.find(marker) != std::string::npos)
      return {static_cast<int>(number), marker};
  }
  const std::string start = StateLineStart(markers);
  if (start.empty()) return {};
  std::istringstream lines(reply);
  for (std::string line; std::getline(lines, line);) {
    // Trimmed strips only blanks and tabs, so a carriage return is turned into a blank first,
    // letting CRLF line ends be trimmed off.
    std::replace(line.begin(), line.end(), '\r', ' ');
    line = Trimmed(line);
    // The line must be longer than the shared beginning, so a bare "WAN state:" with nothing after
    // it is not taken for a state.
    if (line.size() > start.size() && line.rfind(start, 0) == 0) return {-1, line};
  }
  return {};
}

}  // namespace gatewaywan
