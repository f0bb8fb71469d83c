#pragma once
// The router tests' look into a step's log lines.

#include <algorithm>
#include <string>
#include <vector>

namespace routertest {

// Whether a line of the log holds the text anywhere.
inline bool Logged(const std::vector<std::string>& log, const std::string& text) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace routertest
